#include "tavrik/app/settings_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <string>

#include "dialog/ui.h"
#include "tavrik/app/access_time_setting.h"
#include "platform/text_file.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

constexpr long kPortNameOffset = 0;
constexpr long kSpeedOffset = 6;
constexpr long kManualSelectionOffset = 7;
constexpr long kFileMarkLineOffset = 27;
constexpr long kFileSelectedOffset = 29;
constexpr long kPathLineOffset = 30;
constexpr long kPathOffset = 32;
constexpr std::size_t kPortNameLength = 4;
constexpr std::size_t kPathPadding = 20;

constexpr const char* kOpenErrorText = "Open Error 'tavrik.cfg'!";
constexpr const char* kWriteErrorText =
    "Cannot write 'tavrik.cfg' (disk full?)! The settings are not kept.";
constexpr const char* kPathTooLongText =
    "Path too long to keep in 'tavrik.cfg' (at most 250 characters)!";

// Texts are C strings in the file: a zero byte ends them.
std::string up_to_zero(const std::string& text) { return text.substr(0, text.find('\0')); }

// Bytes the text takes in the file: every line feed is stored as CR LF.
std::size_t stored_length(const std::string& text)
{
    return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool has_parallel_access(const AppState& s) { return s.DirectPortAccess || s.PortDriverLoaded; }

// The port of a start without tavrik.cfg: the first parallel port where
// there is parallel access, else COM2; for a run that asks for it the
// first COM port the system shows there, COM2 only when it shows none.
std::string default_port_name(const AppState& s)
{
    if (has_parallel_access(s))
        return "0378";
    if (s.DefaultPortFirstComThere && s.platform && s.platform->com)
        for (const PortItem& p : kPortItems)
            if (p.base == 0 && s.platform->com->present(p.name).value_or(false))
                return p.name;
    return "COM2";
}

void check_speed_item(AppState& s)
{
    if (!s.MainWindow)
        return;
    for (int level = 0; level < 4; ++level)
        s.MainWindow->check_menu(kSpeedItems[level], !s.FastTiming && level == s.SpeedLevel);
    s.MainWindow->check_menu(id::kSpeedFast, s.FastTiming);
}

// The path, a zero byte and 20 blanks at offset 32. A path that would run
// into the reserved region from offset 303 is refused and nothing is written.
int write_path_field(AppState& s, TextFile& file)
{
    const std::string path = up_to_zero(s.CurrentFilePath);
    if (stored_length(path) > kMaxStoredPathLength) {
        s.ErrorText = kPathTooLongText;
        return 1;
    }
    file.seek(kPathOffset);
    file.write(path);
    file.put('\0');
    file.write(std::string(kPathPadding, ' '));
    return 0;
}

// A store whose writes did not all reach the file is told once per run, so a
// full disk does not lose the settings silently, nor ask after every click.
void store_failed(AppState& s, const std::string& text = kWriteErrorText)
{
    if (s.SettingsWriteFailureShown)
        return;
    s.SettingsWriteFailureShown = true;
    s.platform->ui->message_box(text, "Warning!", MsgButtons::Ok, nullptr);
}

void finish_store(AppState& s, TextFile& file)
{
    if (!file.close())
        store_failed(s);
}

// The same for a store that reports failure to its caller.
int finish_checked_store(AppState& s, TextFile& file)
{
    if (file.close())
        return 0;
    s.ErrorText = kWriteErrorText;
    return 1;
}

} // namespace

void settings_read_at_startup(AppState& s)
{
    TextFile file;
    bool writable = false;
    if (!s.WritesSettingsFile) {
        if (!file.open(kSettingsFile, TextFile::Mode::Read))
            s.PortName = default_port_name(s);
    } else {
        writable = file.open(kSettingsFile, TextFile::Mode::Update);
    }
    bool created = false;
    if (!writable && s.WritesSettingsFile) {
        if (file_kind(kSettingsFile) == FileKind::Missing) {
            created = true;
            s.PortName = default_port_name(s);
            writable = file.open(kSettingsFile, TextFile::Mode::CreateUpdate);
        } else if (file.refused_not_regular()) {
            // A FIFO, device or folder in its place is neither read nor
            // written; the user hears why nothing is kept.
            store_failed(s, not_regular_file_text(kSettingsFile) + " The settings are not kept.");
        } else {
            // A settings file that refuses writing (read-only) is still read,
            // so its port and speed apply; it is never emptied or written.
            file.open(kSettingsFile, TextFile::Mode::Read);
        }
    }

    // The line feed that ends a short name is the file's, not the name's:
    // leaving it out keeps the write-back below from changing any byte.
    if (const auto name = file.read_field(kPortNameOffset, kPortNameLength))
        s.PortName = *name;
    if (!has_parallel_access(s) && (s.PortName.empty() || s.PortName[0] != 'C'))
        s.PortName = "COM2";
    if (writable) {
        file.seek(kPortNameOffset);
        file.write(s.PortName);
    }

    int digit = -1;
    if (file.is_open() && file.seek(kSpeedOffset))
        digit = file.get();
    s.FastTiming = digit == kFastSpeedChar;
    if (digit >= '0' && digit <= '3')
        s.SpeedLevel = digit - '0';
    else if (s.FastTiming)
        s.SpeedLevel = kFastSpeedLevel;
    else
        s.SpeedLevel = s.PortDriverLoaded ? 3 : 2;
    check_speed_item(s);
    if (writable && !file.close()) {
        // A new file that could not even take the port name is not left
        // behind empty: the next start creates it afresh.
        if (created) {
            std::error_code ec;
            std::filesystem::remove(kSettingsFile, ec);
        }
        store_failed(s);
    }
    // The manual-selection byte at offset 7 is not applied: every start
    // begins with the Autodetection box checked.
}

void settings_store_speed(AppState& s)
{
    if (!s.StoreChoices || s.SpeedLevel < 0 || s.SpeedLevel > 3)
        return;
    enter_start_directory(s);
    TextFile file;
    if (!file.open(kSettingsFile, TextFile::Mode::Update))
        return;
    file.seek(kSpeedOffset);
    file.put(s.FastTiming ? kFastSpeedChar : static_cast<char>('0' + s.SpeedLevel));
    finish_store(s, file);
}

bool settings_mark_file_selected(AppState& s)
{
    if (!s.WritesSettingsFile)
        return true;
    enter_start_directory(s);
    TextFile file;
    if (!file.open(kSettingsFile, TextFile::Mode::Update))
        return false;
    file.seek(kFileMarkLineOffset);
    file.put('\n');
    file.seek(kFileSelectedOffset);
    file.put('1');
    finish_store(s, file);
    return true;
}

int settings_store_current_path(AppState& s)
{
    if (!s.WritesSettingsFile)
        return 0;
    enter_start_directory(s);
    TextFile file;
    if (!file.open(kSettingsFile, TextFile::Mode::Update)) {
        s.ErrorText = kOpenErrorText;
        return 1;
    }
    if (stored_length(up_to_zero(s.CurrentFilePath)) > kMaxStoredPathLength) {
        s.ErrorText = kPathTooLongText;
        return 1;
    }
    file.seek(kPathLineOffset);
    file.put('\n');
    if (write_path_field(s, file) != 0)
        return 1;
    return finish_checked_store(s, file);
}

int settings_store_command_line_path(AppState& s)
{
    if (!s.WritesSettingsFile)
        return 0;
    TextFile file;
    if (!file.open(kSettingsFile, TextFile::Mode::Update)) {
        s.ErrorText = kOpenErrorText;
        return 1;
    }
    if (write_path_field(s, file) != 0)
        return 1;
    return finish_checked_store(s, file);
}

bool settings_read_stored_file(AppState& s, int& selected)
{
    selected = 0;
    TextFile file;
    if (!file.open(kSettingsFile, s.WritesSettingsFile ? TextFile::Mode::Update : TextFile::Mode::Read))
        return false;
    // Read as many characters as may be stored, so that a path of the
    // longest storable length comes back whole.
    if (const auto path = file.read_field(kPathOffset, kMaxStoredPathLength))
        s.CurrentFilePath = *path;
    if (file.seek(kFileSelectedOffset)) {
        int c = file.get();
        selected = c < 0 ? 0 : c;
    }
    return true;
}

bool settings_open_for_update(AppState& s, TextFile& file)
{
    if (!s.WritesSettingsFile)
        return false;
    enter_start_directory(s);
    return file.open(kSettingsFile, TextFile::Mode::Update);
}

void settings_decline_stored_file(AppState& s)
{
    TextFile file;
    if (!settings_open_for_update(s, file))
        return;
    file.seek(kFileSelectedOffset);
    file.put('0');
    finish_store(s, file);
}

void settings_write_at_exit(AppState& s)
{
    if (!s.StoreChoices)
        return;
    enter_start_directory(s);
    TextFile file;
    if (!file.open(kSettingsFile, TextFile::Mode::Update))
        return;
    std::string name = up_to_zero(s.PortName);
    if (name.size() > kPortNameLength)
        name.resize(kPortNameLength);
    file.seek(kPortNameOffset);
    file.write(name);
    file.seek(kManualSelectionOffset);
    file.put(s.IgnoreDeviceCode ? '\x01' : '\x00');
    finish_store(s, file);
    settings_store_access_time(s);
}

} // namespace tavrik
