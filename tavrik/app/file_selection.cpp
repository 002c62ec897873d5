/*
 * Makes a programmable file the current one, either picked through File Open or taken from the
 * path stored in the settings file. Both routes put a candidate into CurrentFilePath and then call
 * adopt_current_file, which checks that it can be read, cuts it after its known extension, sets
 * the name and the EEPROM flag and stores the path. The outcome is spread over the return value,
 * FileSelected and ErrorText, and cmd_file_open reads all three to decide whether to bring the
 * previous file back.
 */
#include <filesystem>
#include <string_view>

#include "base/ascii_case.h"
#include "imagefile/file_format.h"
#include "platform/text_file.h"
#include "tavrik/app/commands.h"
#include "tavrik/app/settings_file.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

// An extension is found only if it starts below this index: one starting at 250 still counts, one
// at 251 does not.
constexpr std::size_t kExtensionSearchLimit = 251;

// Index of the last folder separator in `path`, or npos.
std::size_t last_separator(const std::string& path)
{
    const char native = static_cast<char>(std::filesystem::path::preferred_separator);
    std::size_t a = path.rfind('/');
    std::size_t b = native == '/' ? std::string::npos : path.rfind(native);
    // npos is the largest size_t value, so the maximum below is right only once both searches have
    // found something.
    if (a == std::string::npos)
        return b;
    if (b == std::string::npos)
        return a;
    return std::max(a, b);
}

struct FoundExtension {
    std::size_t at = std::string::npos;
    std::size_t length = 0;
    bool eeprom = false;
};

// The first known extension (".hex", ".eep", ".txt", the S-record, binary
// and ELF names) in the file-name part of the path.
FoundExtension find_extension(const std::string& path)
{
    std::size_t sep = last_separator(path);
    std::size_t start = sep == std::string::npos ? 0 : sep + 1;
    std::size_t end = std::min(path.size(), kExtensionSearchLimit);
    // Scanning from the left makes the first match win. For "C:/w/a.hex" the scan starts at 5 and
    // gives at = 6 and length = 4, so adopt_current_file keeps 10 characters.
    for (std::size_t i = start; i < end; ++i) {
        const std::string_view rest = std::string_view(path).substr(i);
        if (const std::size_t length = known_extension_length(rest); length != 0)
            return {i, length, starts_with_nocase(rest, ".eep")};
    }
    return {};
}

} // namespace

int choose_file(AppState& s)
{
    OpenFileRequest request;
    request.filter_label = "All programmable files";
    request.filter_pattern = kProgrammableFilePatterns;
    request.title = "Open a File";
    std::size_t sep = last_separator(s.CurrentFilePath);
    if (sep != std::string::npos)
        request.initial_dir = s.CurrentFilePath.substr(0, sep);
    auto chosen = s.platform->ui->open_file(request);
    if (!chosen || chosen->empty())
        return 0;
    s.CurrentFilePath = chosen->substr(0, 259);
    return 1;
}

// Returns 0 once the file is adopted and storing its path reported no failure. A file that cannot
// be read gives 1 with FileSelected and ErrorText left as they were.
int adopt_current_file(AppState& s)
{
    if (s.CurrentFilePath.empty()) {
        s.FileSelected = false;
        return 1;
    }
    // Only looked at: Write and Verify read the file when they begin.
    if (!readable_file(s.CurrentFilePath))
        return 1;
    s.FileSelected = true;
    FoundExtension ext = find_extension(s.CurrentFilePath);
    if (ext.at == std::string::npos) {
        s.FileSelected = false;
        s.ErrorText = "Open Error!";
        return 1;
    }
    s.EepromFile = ext.eeprom;
    s.CurrentFilePath.resize(ext.at + ext.length);
    std::size_t sep = last_separator(s.CurrentFilePath);
    s.CurrentFileName = sep == std::string::npos ? s.CurrentFilePath : s.CurrentFilePath.substr(sep + 1);
    enter_start_directory(s);
    // The file stays selected here although 1 is returned; ErrorText then holds the reason.
    if (settings_store_current_path(s) != 0)
        return 1;
    return 0;
}

void cmd_file_open(AppState& s)
{
    s.MainWindow = s.window.get();
    const std::string previous_path = s.CurrentFilePath;
    const std::string previous_name = s.CurrentFileName;
    const bool previous_selected = s.FileSelected;
    const bool previous_eeprom = s.EepromFile;
    if (choose_file(s) == 0)
        return;
    // Has to be empty before adoption: an unreadable file leaves an earlier FileSelected true, and
    // an old text would then pass for a failed store.
    s.ErrorText.clear();
    if (adopt_current_file(s) != 0) {
        if (!s.FileSelected || s.ErrorText.empty()) {
            // The chosen file is unusable: keep the file that was current before.
            std::string chosen = s.CurrentFilePath;
            s.CurrentFilePath = previous_path;
            s.CurrentFileName = previous_name;
            s.FileSelected = previous_selected;
            s.EepromFile = previous_eeprom;
            std::string text;
            if (!s.ErrorText.empty())
                text = s.ErrorText +
                       "\n\nOnly .hex, .eep and readback.txt files, S-records (.srec, .s19, .s28, "
                       ".s37, .mot), raw binaries (.bin) and ELF files (.elf) can be used.";
            else if (file_kind(chosen) == FileKind::Other)
                text = "Open Error!\n\n" + not_regular_file_text(chosen);
            else
                text = "Open Error!\n\nCannot read " + chosen;
            refuse(s, text, "Error");
            return;
        }
        // Selected, but its path could not be stored in the settings file:
        // the path stored there is still the previous file's, which is not
        // marked selected in this file's place.
        refuse(s, s.ErrorText, "Error");
        flash_current_file_name(s);
        return;
    }
    enter_start_directory(s);
    settings_mark_file_selected(s);
    flash_current_file_name(s);
}

void restore_last_file(AppState& s)
{
    s.ExitAfterWrite = false;
    int selected = 0;
    if (!settings_read_stored_file(s, selected))
        return;
    // The stored character is compared, not a number; a missing mark arrives as 0 and does not end
    // the offer here.
    if (selected == '0')
        return;
    if (adopt_current_file(s) != 0)
        return;
    // The question shows the name up to its first blank, so "my file.hex" is asked as "my".
    std::string name = s.CurrentFileName.substr(0, s.CurrentFileName.find(' '));
    if (name.size() > 194)
        name.resize(194);
    if (!s.ReopenLastFileUnasked &&
        ask(s, "Open '" + name + "' ?", "Tavrik", MsgButtons::OkCancel) == MsgAnswer::Cancel) {
        // Declining also writes '0' to the settings file, so the next start returns before asking.
        s.FileSelected = false;
        settings_decline_stored_file(s);
        return;
    }
    flash_current_file_name(s);
}

} // namespace tavrik
