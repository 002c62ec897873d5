#include "avr/device_list.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "avr/device_list_parser.h"
#include "base/shown_name.h"

namespace tavrik {

namespace {

constexpr const char* kOpenErrorText = "Open Error tavrik.ini !";
constexpr const char* kStartupOpenErrorText = "Open Error 'tavrik.ini !'";
constexpr const char* kOpenErrorCaption = "Error!";

// The start directory's own list is opened for update, as the program
// always has; a list named by the front end is only read (an installed one
// is often not the user's to write).
bool open_device_list(const AvrState& s, TextFile& file)
{
    if (s.DeviceListPath.empty())
        return file.open(kDeviceListFile, TextFile::Mode::Update);
    return file.open(s.DeviceListPath, TextFile::Mode::Read);
}

// A device list has dozens of lines: a file far beyond that is no list,
// and it is not read into memory.
constexpr std::size_t kMaxListBytes = 1024 * 1024;
constexpr std::size_t kMaxListLine = 64 * 1024;

const std::string& list_name(const AvrState& s)
{
    static const std::string start_folder_list = kDeviceListFile;
    return s.DeviceListPath.empty() ? start_folder_list : s.DeviceListPath;
}

// The list of the start directory, read whole and parsed; none when it
// cannot be opened (`file` then tells why) or is far too large (`refusal`
// says so).
std::optional<ListedDevices> read_device_list(AvrState& s, TextFile& file, std::string& refusal)
{
    enter_start_directory(s);
    if (!open_device_list(s, file))
        return std::nullopt;
    std::string text;
    std::size_t line_length = 0;
    int line = 1;
    for (int c = file.get(); c >= 0; c = file.get()) {
        const bool line_end = c == '\n' || c == '\r';
        line_length = line_end ? 0 : line_length + 1;
        line += c == '\n' ? 1 : 0;
        if (line_length > kMaxListLine) {
            refusal = shown_name(list_name(s)) + " line " + std::to_string(line) +
                      " is longer than 64 KB: the file is no device list and is not used.";
            return std::nullopt;
        }
        if (text.size() == kMaxListBytes) {
            refusal = shown_name(list_name(s)) +
                      " is larger than 1 MB: a device list has dozens of lines, the file is not used.";
            return std::nullopt;
        }
        text.push_back(static_cast<char>(c));
    }
    return parse_device_list(text);
}

std::optional<ListedDevices> read_device_list(AvrState& s, TextFile& file)
{
    std::string refusal;
    return read_device_list(s, file, refusal);
}

// The open error, with the reason when the list is a FIFO, device or folder,
// or is refused as far too large.
void show_open_error(AvrState& s, const TextFile& file, const char* text, const std::string& refusal = {})
{
    std::string shown = text;
    if (file.refused_not_regular()) {
        shown += '\n';
        shown += not_regular_file_text(list_name(s));
    }
    if (!refusal.empty())
        shown += "\n" + refusal;
    if (s.reporter)
        s.reporter->error(shown, kOpenErrorCaption);
}

bool autodetection_on(const AvrState& s) { return !s.device_choice || s.device_choice->autodetection(); }

void end_program(AvrState& s)
{
    if (s.reporter)
        s.reporter->end_program();
}

// The entry's sizes replace those in use where the entry states them; its
// problems are shown once for the same text.
void make_current(AvrState& s, const ListedDevices& list, std::size_t index, bool autodetect)
{
    for (const auto& text : problems_of(list, index))
        if (s.SizeWarningsShown.insert(text).second && s.reporter)
            s.reporter->error(text, "Warning:");
    const DeviceEntry& e = list.entries[index];
    s.CurrentDevice = e;
    if (e.flash_bytes)
        s.FlashWords = *e.flash_bytes / 2;
    if (e.eeprom_bytes)
        s.EepromBytes = *e.eeprom_bytes;
    s.PageMode = e.page_mode;
    if (e.page_mode && e.page_words)
        s.PageWords = *e.page_words;
    if (autodetect) {
        if (s.device_choice)
            if (auto box_index = s.device_choice->show_detected(e.name))
                s.SelectedDeviceIndex = *box_index;
        s.DeviceFound = true;
    }
}

} // namespace

int read_list_line(AvrState& s, TextFile& file)
{
    ListLineReader reader;
    ListLineReader::Step step;
    do
        step = reader.take(file.get());
    while (step == ListLineReader::Step::Pending);
    std::fill(s.LineBuffer.begin(), s.LineBuffer.end(), '\0');
    std::copy(reader.line().begin(), reader.line().end(), s.LineBuffer.begin());
    return step == ListLineReader::Step::Line ? 0 : -1;
}

void device_list_startup(AvrState& s)
{
    {
        TextFile probe;
        std::string refusal;
        if (!read_device_list(s, probe, refusal)) {
            show_open_error(s, probe, kStartupOpenErrorText, refusal);
            end_program(s);
            return;
        }
    }
    fill_device_list(s);
    if (s.device_choice)
        s.device_choice->choose_first();
}

void fill_device_list(AvrState& s)
{
    TextFile file;
    std::string refusal;
    const auto list = read_device_list(s, file, refusal);
    if (!list) {
        show_open_error(s, file, kOpenErrorText, refusal);
        return;
    }
    if (s.device_choice)
        s.device_choice->list(device_box_names(*list));
}

int lookup_device(AvrState& s)
{
    TextFile file;
    std::string refusal;
    const auto list = read_device_list(s, file, refusal);
    if (!list) {
        show_open_error(s, file, kOpenErrorText, refusal);
        end_program(s);
        return 1;
    }
    const bool autodetect = autodetection_on(s);
    std::optional<std::size_t> found;
    if (autodetect) {
        found = find_by_signature(*list, signature_of_text(s.DeviceIdText));
    } else {
        s.SelectedDeviceIndex = s.device_choice->chosen_index();
        found = find_by_name(*list, s.device_choice->chosen_name());
    }
    // The page shift is that of the entry found, else of the last one: as
    // the list is searched, every line examined states or passes it on.
    if (!list->entries.empty()) {
        const DeviceEntry& examined_last = found ? list->entries[*found] : list->entries.back();
        if (examined_last.page_shift)
            s.PageShift = *examined_last.page_shift;
    }
    if (!found) {
        s.DeviceFound = false;
        return 1;
    }
    make_current(s, *list, *found, autodetect);
    return 0;
}

ListedDevices listed_devices(AvrState& s)
{
    TextFile file;
    return read_device_list(s, file).value_or(ListedDevices{});
}

std::optional<int32_t> expected_flash_bytes(AvrState& s)
{
    if (s.DeviceFound)
        return 2 * s.FlashWords;
    const ListedDevices list = listed_devices(s);
    if (autodetection_on(s)) {
        // Any listed part may answer: the largest decides until one does.
        std::optional<int32_t> largest;
        for (const DeviceEntry& e : list.entries)
            if (e.flash_bytes && (!largest || *e.flash_bytes > *largest))
                largest = e.flash_bytes;
        return largest;
    }
    const auto found = find_by_name(list, s.device_choice->chosen_name());
    return found ? list.entries[*found].flash_bytes : std::nullopt;
}

} // namespace tavrik
