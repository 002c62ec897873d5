/*
 * Keeps the tester's port and interface choice in a small file of fixed one-character fields
 * behind a four-character port name. Reading opens the file, creates it with defaults if it is
 * missing, and records in SettingsFileUsable whether writing is possible. Writing relies on that
 * flag, so the read has to come first.
 */
#include "sondel/settings_file.h"

#include <filesystem>
#include <system_error>

#include "platform/text_file.h"

namespace tavrik::sondel {

namespace {

// The offsets cover eight characters without separators. "COM20003" reads as port COM2, both flags
// '0', PicInterface '0' and VppSwitch '3'.
constexpr long kPortNameOffset = 0;
constexpr long kFlagAOffset = 4;
constexpr long kFlagBOffset = 5;
constexpr long kPicInterfaceOffset = 6;
constexpr long kVppSwitchOffset = 7;
constexpr std::size_t kPortNameLength = 4;
constexpr const char* kNewFileContent = "COM2"
                                        "0003";

// The character at `offset`, or nothing past the end of the file.
int char_at(TextFile& file, long offset) { return file.seek(offset) ? file.get() : -1; }

// A failed seek leaves the field unwritten, so the character cannot land at another offset.
void put_at(TextFile& file, long offset, char c)
{
    if (file.seek(offset))
        file.put(c);
}

// A short file is accepted. If it ends after "COM1", FlagA becomes '0' and VppSwitch '3', while
// FlagB and PicInterface keep the values they had.
void read_fields(TesterState& s, TextFile& file)
{
    if (const auto name = file.read_field(kPortNameOffset, kPortNameLength))
        s.PortName = *name;
    const int a = char_at(file, kFlagAOffset);
    s.FlagA = (a == '0' || a == '1') ? static_cast<char>(a) : '0';
    if (const int b = char_at(file, kFlagBOffset); b >= 0)
        s.FlagB = static_cast<char>(b);
    if (const int pic = char_at(file, kPicInterfaceOffset); pic >= 0)
        s.PicInterface = static_cast<char>(pic);
    s.VppSwitch = char_at(file, kVppSwitchOffset) == '4' ? '4' : '3';
}

} // namespace

void tester_settings_read(TesterState& s)
{
    TextFile file;
    s.SettingsFileUsable = file.open(kTesterSettingsFile, TextFile::Mode::Update);
    if (!s.SettingsFileUsable) {
        std::error_code ec;
        // An error from exists counts as not missing, so a file that cannot be examined is not
        // replaced by a new one.
        const bool missing = !std::filesystem::exists(kTesterSettingsFile, ec) && !ec;
        if (missing && file.open(kTesterSettingsFile, TextFile::Mode::CreateUpdate)) {
            file.write(kNewFileContent);
            s.SettingsFileUsable = true;
        } else if (!missing) {
            // A file that refuses writing is still read; it is never written.
            file.open(kTesterSettingsFile, TextFile::Mode::Read);
        }
    }
    if (file.is_open()) {
        read_fields(s, file);
        return;
    }
    // Neither readable nor creatable: the values a new file would hold.
    s.PortName = "COM2";
    // PicInterface '0' stands for no parallel interface chosen.
    s.FlagA = s.FlagB = s.PicInterface = '0';
    s.VppSwitch = '3';
}

void tester_settings_write(TesterState& s)
{
    if (!s.SettingsFileUsable)
        return;
    TextFile file;
    if (!file.open(kTesterSettingsFile, TextFile::Mode::Update))
        return;
    // Cut to four characters, because a longer name would run into FlagA at offset 4.
    std::string name = s.PortName.substr(0, kPortNameLength);
    if (file.seek(kPortNameOffset))
        file.write(name);
    // Normalised in the state as well as in the file, whereas FlagB is normalised just in what is
    // written.
    s.VppSwitch = s.VppSwitch == '4' ? '4' : '3';
    put_at(file, kFlagAOffset, s.FlagA);
    put_at(file, kFlagBOffset, s.FlagB == '1' ? '1' : '0');
    put_at(file, kPicInterfaceOffset, s.PicInterface);
    put_at(file, kVppSwitchOffset, s.VppSwitch);
}

} // namespace tavrik::sondel
