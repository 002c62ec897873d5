#include "avr/device_list.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dialog/main_window_ids.h"
#include "dialog/ui.h"

namespace tavrik {

namespace {

// Longest line kept in LineBuffer; the rest of a longer line is skipped, so
// that the tail of an over-long comment can never pose as a device line.
constexpr std::size_t kMaxLineLength = 98;
// Characters of a field that count for the device code and the 'k' scaling.
constexpr std::size_t kCodeLength = 6;
constexpr std::size_t kScaleWindow = 7;
constexpr std::size_t kMaxNumberDigits = 6;
// What the 16-bit word addresses of FLASH and byte addresses of EEPROM reach.
constexpr int32_t kMaxFlashBytes = 64 * 1024;
constexpr int32_t kMaxEepromBytes = 64 * 1024;
// Characters of a device name shown in a message.
constexpr std::size_t kShownNameLength = 20;

constexpr const char* kOpenErrorText = "Open Error tavrik.ini !";
constexpr const char* kStartupOpenErrorText = "Open Error 'tavrik.ini !'";
constexpr const char* kOpenErrorCaption = "Error!";

bool is_field_end(char c) { return c == '\t' || c == ';' || c == '\r' || c == '\0'; }

bool is_device_line(std::string_view line) { return line.size() >= 2 && line[0] == 'A' && line[1] == 'T'; }

std::string_view current_line(const AvrState& s)
{
    const char* data = s.LineBuffer.data();
    return std::string_view(data, std::find(data, data + kMaxLineLength, '\0') - data);
}

// The eight fields of a device line as views into the line.
struct DeviceLine {
    std::string_view name;                  // field 1, ended by TAB or ';'
    std::array<std::string_view, 9> field;  // fields 2..8 at their own index
};

DeviceLine split_device_line(std::string_view line)
{
    DeviceLine d;
    std::size_t p = 0;
    while (p < line.size() && !is_field_end(line[p]))
        ++p;
    d.name = line.substr(0, p);
    if (p < line.size()) {
        ++p;
        // A second TAB after the name lines the columns up and is no field.
        if (p < line.size() && line[p] == '\t')
            ++p;
    }
    for (std::size_t k = 2; k <= 8; ++k) {
        std::size_t start = p;
        while (p < line.size() && !is_field_end(line[p]))
            ++p;
        d.field[k] = line.substr(start, p - start);
        if (p < line.size())
            ++p;
    }
    return d;
}

// The digits after the last ':' among the first characters of the page-shift
// field; nothing when the field holds no ':'.
std::optional<int32_t> page_shift_of(std::string_view field)
{
    std::optional<int32_t> shift;
    const std::size_t n = std::min(field.size(), kScaleWindow);
    for (std::size_t i = 0; i < n; ++i) {
        if (field[i] != ':')
            continue;
        int32_t value = 0;
        for (std::size_t j = i + 1; j < field.size() && j <= i + 2; ++j) {
            if (field[j] < '0' || field[j] > '9')
                break;
            value = value * 10 + (field[j] - '0');
        }
        shift = value;
    }
    return shift;
}

// A size field: up to six decimal digits after leading blanks, then every
// 'k' or 'K' among the first seven characters multiplies by 1024. Nothing
// when the field holds no digits: the caller then keeps its old value.
std::optional<int32_t> number_of(std::string_view field)
{
    std::size_t p = 0;
    while (p < field.size() && field[p] == ' ')
        ++p;
    int64_t value = 0;
    std::size_t digits = 0;
    while (p < field.size() && digits < kMaxNumberDigits && field[p] >= '0' && field[p] <= '9') {
        value = value * 10 + (field[p] - '0');
        ++p;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    const std::size_t n = std::min(field.size(), kScaleWindow);
    for (std::size_t i = 0; i < n; ++i) {
        if (field[i] == 'k' || field[i] == 'K')
            value = std::min<int64_t>(value * 1024, INT32_MAX);
    }
    return static_cast<int32_t>(value);
}

bool code_matches(std::string_view code, const std::string& device_id)
{
    return code.size() >= kCodeLength && device_id.size() >= kCodeLength &&
           code.substr(0, kCodeLength) == std::string_view(device_id).substr(0, kCodeLength);
}

// The start directory's own list is opened for update, as the program
// always has; a list named by the front end is only read (an installed one
// is often not the user's to write).
bool open_device_list(const AvrState& s, TextFile& file)
{
    if (s.DeviceListPath.empty())
        return file.open(kDeviceListFile, TextFile::Mode::Update);
    return file.open(s.DeviceListPath, TextFile::Mode::Read);
}

// The open error, with the reason when the list is a FIFO, device or folder.
void show_open_error(AvrState& s, const TextFile& file, const char* text)
{
    std::string shown = text;
    if (file.refused_not_regular()) {
        shown += '\n';
        shown += not_regular_file_text(s.DeviceListPath.empty() ? kDeviceListFile : s.DeviceListPath);
    }
    s.platform->ui->message_box(shown, kOpenErrorCaption, MsgButtons::Ok, nullptr);
}

bool autodetection_on(const AvrState& s)
{
    return !s.MainWindow || s.MainWindow->checked(id::kAutodetection);
}

// The device box entry for a detected device. An entry equal to the name is
// preferred; only without one does the box's prefix search decide, so that a
// detected ATmega8 is not shown as an ATmega8515 listed after it.
int device_box_index(const DialogModel& w, std::string_view name)
{
    const auto& items = w.control(id::kDeviceBox).items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == name)
            return static_cast<int>(i);
    return w.combo_find_string(id::kDeviceBox, 0, std::string(name));
}

// A size beyond what the 16-bit addresses of the instructions reach is a
// typo in the list: it is capped with a warning (once for the same line),
// so that it never starts a read of hours over addresses that wrap around.
int32_t capped_size(AvrState& s, const DeviceLine& d, int32_t bytes, int32_t limit, const char* what)
{
    if (bytes <= limit)
        return bytes;
    const std::string text = "tavrik.ini: the " + std::string(what) + " size of " +
                             std::string(d.name.substr(0, kShownNameLength)) + " (" +
                             std::to_string(bytes) + " bytes) is beyond the " +
                             std::to_string(limit / 1024) +
                             " KB the programming instructions reach; " +
                             std::to_string(limit / 1024) + " KB are used.";
    if (s.SizeWarningsShown.insert(text).second)
        s.platform->ui->message_box(text, "Warning:", MsgButtons::Ok, nullptr);
    return limit;
}

void make_current(AvrState& s, const DeviceLine& d, bool autodetect)
{
    if (auto flash = number_of(d.field[3]))
        s.FlashWords = capped_size(s, d, *flash, kMaxFlashBytes, "FLASH") / 2;
    if (auto eeprom = number_of(d.field[8]))
        s.EepromBytes = capped_size(s, d, *eeprom, kMaxEepromBytes, "EEPROM");
    s.PageMode = false;
    auto page_mode = number_of(d.field[6]);
    if (page_mode && *page_mode > 0) {
        if (auto words = number_of(d.field[4]))
            s.PageWords = *words;
        s.PageMode = true;
    }
    if (autodetect) {
        if (s.MainWindow) {
            int index = device_box_index(*s.MainWindow, d.name);
            s.MainWindow->combo_set_cur_sel(id::kDeviceBox, index);
            s.SelectedDeviceIndex = index;
        }
        s.DeviceFound = true;
    }
}

} // namespace

int read_list_line(AvrState& s, TextFile& file)
{
    auto& buffer = s.LineBuffer;
    std::fill(buffer.begin(), buffer.end(), '\0');
    std::size_t length = 0;
    for (;;) {
        int c = file.get();
        // The end of the file or a 0xFF byte before the line is ended drops
        // the partial line; a NUL first in a line ends the list as well.
        if (c < 0 || c == 0xFF || (c == 0 && length == 0))
            return -1;
        if (c == '\n' || c == '\r' || c == 0)
            return 0;
        if (length < kMaxLineLength)
            buffer[length] = static_cast<char>(c);
        ++length;
    }
}

void device_list_startup(AvrState& s)
{
    {
        TextFile probe;
        if (!open_device_list(s, probe)) {
            show_open_error(s, probe, kStartupOpenErrorText);
            if (s.MainWindow)
                s.MainWindow->end(1);
            return;
        }
    }
    fill_device_list(s);
    if (s.MainWindow)
        s.MainWindow->combo_set_cur_sel(id::kDeviceBox, 0);
}

void fill_device_list(AvrState& s)
{
    enter_start_directory(s);
    TextFile file;
    if (!open_device_list(s, file)) {
        show_open_error(s, file, kOpenErrorText);
        return;
    }
    // Added at once: one by one into the sorted box would take time growing
    // with the square of a long list's length.
    std::vector<std::string> names;
    while (read_list_line(s, file) == 0) {
        std::string_view line = current_line(s);
        if (is_device_line(line))
            names.emplace_back(line.substr(0, line.find('\t')));
    }
    if (s.MainWindow)
        s.MainWindow->combo_add_all(id::kDeviceBox, std::move(names));
}

int lookup_device(AvrState& s)
{
    enter_start_directory(s);
    TextFile file;
    if (!open_device_list(s, file)) {
        show_open_error(s, file, kOpenErrorText);
        if (s.MainWindow)
            s.MainWindow->end(1);
        return 1;
    }
    const bool autodetect = autodetection_on(s);
    std::string selected;
    if (!autodetect) {
        int index = s.MainWindow->combo_cur_sel(id::kDeviceBox);
        s.SelectedDeviceIndex = index;
        selected = s.MainWindow->combo_text(id::kDeviceBox, index).value_or(std::string());
    }
    while (read_list_line(s, file) == 0) {
        std::string_view line = current_line(s);
        if (!is_device_line(line))
            continue;
        DeviceLine d = split_device_line(line);
        // Every examined line updates the shift, matching or not, so a line
        // without one inherits the value of the line before.
        if (auto shift = page_shift_of(d.field[7]))
            s.PageShift = *shift;
        const bool match = autodetect ? code_matches(d.field[2], s.DeviceIdText) : d.name == selected;
        if (!match)
            continue;
        make_current(s, d, autodetect);
        return 0;
    }
    s.DeviceFound = false;
    return 1;
}

std::vector<ListedDevice> listed_devices(AvrState& s)
{
    std::vector<ListedDevice> devices;
    enter_start_directory(s);
    TextFile file;
    if (!open_device_list(s, file))
        return devices;
    while (read_list_line(s, file) == 0) {
        std::string_view line = current_line(s);
        if (!is_device_line(line))
            continue;
        DeviceLine d = split_device_line(line);
        devices.push_back({std::string(d.name), std::string(d.field[2])});
    }
    return devices;
}

std::string listed_name_of(const std::vector<ListedDevice>& devices, const std::string& device_id)
{
    for (const auto& d : devices)
        if (code_matches(d.code, device_id))
            return d.name;
    return {};
}

} // namespace tavrik
