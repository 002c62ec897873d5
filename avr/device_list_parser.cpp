#include "avr/device_list_parser.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tavrik {

namespace {

// Characters of a field that count for the 'k' scaling and the page shift.
constexpr std::size_t kScaleWindow = 7;
constexpr std::size_t kMaxNumberDigits = 6;
// What the word addresses of FLASH (16 bits and the extended address
// bit) and the 16-bit byte addresses of EEPROM reach.
constexpr int32_t kMaxFlashBytes = 256 * 1024;
constexpr int32_t kMaxEepromBytes = 64 * 1024;
// Characters of a device name shown in a message.
constexpr std::size_t kShownNameLength = 20;

bool is_device_line(std::string_view line) { return line.size() >= 2 && line[0] == 'A' && line[1] == 'T'; }

// The fields of a device line one after the other, each ended by a TAB or ';'.
class FieldReader {
public:
    explicit FieldReader(std::string_view line) : line_(line) {}

    std::string_view next()
    {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != '\t' && line_[pos_] != ';')
            ++pos_;
        const std::string_view field = line_.substr(start, pos_ - start);
        if (pos_ < line_.size())
            ++pos_;
        return field;
    }
    // A second TAB after the name lines the columns up and is no field.
    void skip_alignment_tab()
    {
        if (pos_ < line_.size() && line_[pos_] == '\t')
            ++pos_;
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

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
// when the field holds no digits.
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

// A size beyond what the addresses of the instructions reach is a
// typo in the list: it is capped, and the problem says so, so that it never
// starts a read of hours over addresses that wrap around.
std::optional<int32_t> capped_size(ListedDevices& list, const DeviceEntry& e, std::optional<int32_t> bytes,
                                   int32_t limit, const char* what)
{
    if (!bytes || *bytes <= limit)
        return bytes;
    list.problems.push_back({list.entries.size(),
                             "tavrik.ini: the " + std::string(what) + " size of " +
                                 e.name.substr(0, kShownNameLength) + " (" + std::to_string(*bytes) +
                                 " bytes) is beyond the " + std::to_string(limit / 1024) +
                                 " KB the programming instructions reach; " + std::to_string(limit / 1024) +
                                 " KB are used."});
    return limit;
}

// The entry of a device line; `shift_above` is the page shift in effect
// from the lines before it.
DeviceEntry parse_entry(ListedDevices& list, std::string_view line, std::optional<int32_t> shift_above)
{
    DeviceEntry e;
    FieldReader fields(line);
    e.name = fields.next();
    fields.skip_alignment_tab();
    e.box_name = line.substr(0, line.find('\t'));
    e.signature = signature_of_text(fields.next());
    const std::string_view flash = fields.next();
    e.page_words = number_of(fields.next());
    fields.next();  // reserved
    const auto mode = number_of(fields.next());
    e.page_mode = mode && *mode > 0;
    const auto shift = page_shift_of(fields.next());
    e.page_shift = shift ? shift : shift_above;
    const std::string_view eeprom = fields.next();
    e.flash_bytes = capped_size(list, e, number_of(flash), kMaxFlashBytes, "FLASH");
    e.eeprom_bytes = capped_size(list, e, number_of(eeprom), kMaxEepromBytes, "EEPROM");
    return e;
}

} // namespace

ListLineReader::Step ListLineReader::take(int c)
{
    if (done_) {
        line_.clear();
        length_ = 0;
        done_ = false;
    }
    if (c < 0 || c == 0xFF || (c == 0 && length_ == 0)) {
        done_ = true;
        return Step::End;
    }
    if (c == '\n' || c == '\r' || c == 0) {
        done_ = true;
        return Step::Line;
    }
    if (length_ < kMaxLineLength)
        line_.push_back(static_cast<char>(c));
    ++length_;
    return Step::Pending;
}

ListedDevices parse_device_list(std::string_view text)
{
    ListedDevices list;
    ListLineReader reader;
    std::optional<int32_t> shift;
    for (std::size_t i = 0;; ++i) {
        const int c = i < text.size() ? static_cast<unsigned char>(text[i]) : -1;
        const auto step = reader.take(c);
        if (step == ListLineReader::Step::End)
            break;
        if (step == ListLineReader::Step::Line && is_device_line(reader.line())) {
            list.entries.push_back(parse_entry(list, reader.line(), shift));
            shift = list.entries.back().page_shift;
        }
    }
    return list;
}

} // namespace tavrik
