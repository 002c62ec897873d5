#include <algorithm>
#include <cstring>

#include "base/hex_digits.h"
#include "imagefile/dump_image.h"
#include "imagefile/file_format.h"
#include "imagefile/text_lines.h"

namespace tavrik {

namespace {

constexpr int kItemsPerLine = 8;
// A line is headed by the address of its first word or byte in four hex
// digits, five from 10000 on (the upper half of a 256 KB FLASH), a ':' and
// a blank before the first item.
constexpr std::size_t kShortHeading = 4;
constexpr std::size_t kLongHeading = 5;
constexpr long kFirstLongHeading = 0x10000;
constexpr int kSectionSearchLines = 4;
constexpr const char* kWrongInput = "Wrong input file!\n";

// The two sections of a dump, read by the same rules: FLASH lines hold words
// of four digits (high byte first), EEPROM lines bytes of two; each line is
// headed by the address of its first word or byte.
struct Section {
    const char* memory;
    std::size_t digits;  // of one word or byte
    uint32_t max_lines;  // the lines of the largest memory: FLASH of 256 KB, EEPROM of 64 KB
    // The last line of the dump has no line end: the EEPROM section reads it too.
    bool unended_last_line;
};

constexpr Section kFlashSection{"FLASH", 4, 16384, false};
constexpr Section kEepromSection{"EEPROM", 2, 8192, true};

uint32_t line_span(const Section& sec) { return static_cast<uint32_t>(kItemsPerLine * sec.digits / 2); }

bool blank_from(const std::string& line, std::size_t from)
{
    for (std::size_t i = from; i < line.size(); ++i)
        if (line[i] != ' ')
            return false;
    return true;
}

bool is_blank(const std::string& line) { return blank_from(line, 0); }

// Reads the words or bytes of a line by position into `bytes`, low byte
// first. A shorter line (the last one of a memory size that is not a
// multiple of 8) gives fewer; anything but hex digits where one stands is
// refused.
bool line_bytes(const Section& sec, const std::string& line, std::size_t heading, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    for (int k = 0; k < kItemsPerLine; ++k) {
        const std::size_t pos = heading + 2 + (sec.digits + 1) * static_cast<std::size_t>(k);
        if (blank_from(line, pos - 1))
            break;
        if (pos + sec.digits > line.size())
            return false;
        std::vector<uint8_t> item;
        for (std::size_t d = 0; d < sec.digits; d += 2) {
            const int value = hex_pair_value(line[pos + d], line[pos + d + 1]);
            if (value < 0)
                return false;
            item.insert(item.begin(), static_cast<uint8_t>(value));
        }
        bytes.insert(bytes.end(), item.begin(), item.end());
    }
    return true;
}

// The digits of the line's heading: five when a ':' follows five hex
// digits, else four.
std::size_t heading_digits(const std::string& line)
{
    const bool long_heading = line.size() > kLongHeading && line[kLongHeading] == ':' &&
                              std::all_of(line.begin(), line.begin() + kLongHeading,
                                          [](char c) { return hex_digit_value(c) >= 0; });
    return long_heading ? kLongHeading : kShortHeading;
}

// The address a line is headed with ("0010:", "1FFF8:"), -1 when its
// heading's characters are not hex digits, or five stand for an address
// that four would hold.
long line_address(const std::string& line)
{
    const std::size_t digits = heading_digits(line);
    if (line.size() < digits)
        return -1;
    long address = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int value = hex_digit_value(line[i]);
        if (value < 0)
            return -1;
        address = address << 4 | value;
    }
    return digits == kLongHeading && address < kFirstLongHeading ? -1 : address;
}

bool starts_section(const std::string& line) { return line.compare(0, 5, "0000:") == 0; }

// The character after the heading of a line of words or bytes is ':'; an
// empty or shorter line ends the section.
bool is_section_line(const std::string& line)
{
    return (line.size() >= 5 && line[kShortHeading] == ':') || heading_digits(line) == kLongHeading;
}

// Reads the dump's lines in order; `line` holds the last one read.
class DumpReader {
public:
    explicit DumpReader(const FileText& file) : in_(file) {}

    std::string line;
    int line_number = 0;

    bool next_line(const Section& sec)
    {
        if (!read_text_line(in_, line, sec.unended_last_line))
            return false;
        ++line_number;
        return true;
    }

    // Reads lines until the section's first one ("0000:") within a few lines.
    bool find_start(const Section& sec)
    {
        for (int n = 0; n < kSectionSearchLines && next_line(sec); ++n)
            if (starts_section(line))
                return true;
        return false;
    }

    // Reads the section's lines from the current one, which starts it, into
    // `image`. Empty with `more` telling whether a line follows the section
    // (then in `line`), else the refusal.
    std::string lines(const Section& sec, HexImage& image, bool& more)
    {
        std::vector<uint8_t> bytes;
        uint32_t lines_read = 0;
        do {
            if (lines_read == sec.max_lines)
                return "Dump too long: more than " + std::to_string(sec.max_lines) + " " + sec.memory +
                       " lines.\n";
            if (!line_bytes(sec, line, heading_digits(line), bytes))
                return kWrongInput;
            // Each line's words go where its heading says, and the records are
            // numbered by line: a line removed, repeated or moved would put all
            // that follows at other addresses than the dump shows.
            const long expected = static_cast<long>(lines_read) * kItemsPerLine;
            if (line_address(line) != expected) {
                std::string text = "Wrong input file!\nThe ";
                text += sec.memory;
                text += " line headed ";
                text += line.substr(0, heading_digits(line) + 1);
                text += " stands where ";
                append_hex(text, static_cast<uint32_t>(expected), expected < kFirstLongHeading ? 4 : 5);
                text += ": belongs.\n";
                return text;
            }
            // A line without any word makes no record: a record of count 0 would end the records.
            if (!bytes.empty()) {
                HexRecord record;
                record.number = static_cast<int>(image.records.size()) + 1;
                record.line = line_number;
                record.count = static_cast<int>(bytes.size());
                record.address = lines_read * line_span(sec);
                // hex.tmp gives the upper 16 bits in extended linear address records.
                record.offset = record.address & 0xFFFF;
                record.data = bytes;
                image.records.push_back(std::move(record));
            }
            ++lines_read;
            more = next_line(sec);
        } while (more && is_section_line(line));
        return {};
    }

private:
    TextCursor in_;
};

// The records end where the file ends, as hex.tmp ends without an end record.
void end_records(HexImage& image, ReadEnd end, int line)
{
    image.stop.end = end;
    image.stop.records = static_cast<int>(image.records.size()) + (end == ReadEnd::EndRecord ? 1 : 0);
    image.stop.line = line;
}

// The FLASH lines. Read ends them with an empty line and the EEPROM section
// follows. A file that ends among them (a copy cut short; its last line,
// without a line end, is not even read) lacks words of the FLASH.
std::string flash_lines(DumpReader& dump, HexImage& image)
{
    if (!dump.find_start(kFlashSection))
        return kWrongInput;
    bool more = false;
    if (std::string error = dump.lines(kFlashSection, image, more); !error.empty())
        return error;
    if (!more)
        return "Wrong input file!\nThe dump ends within its FLASH lines.\n";
    end_records(image, ReadEnd::EndOfFile, dump.line_number);
    return {};
}

// After the FLASH lines (the line after them in `line`): the EEPROM header,
// then its lines up to the end of the dump. A dump of a part without EEPROM
// ends with the header.
std::string eeprom_lines(DumpReader& dump, HexImage& image)
{
    bool header = false;
    for (int n = 0; n < kSectionSearchLines && !header; ++n) {
        header = dump.line == "EEPROM-Memory:";
        if (!header && !dump.next_line(kEepromSection))
            break;
    }
    if (!header)
        return "Wrong input file!\nNo EEPROM-Memory: section follows the FLASH lines.\n";
    // An empty line comes between the header and the first line.
    bool found = false;
    bool ended = false;
    for (int n = 0; n < kSectionSearchLines && !found && !ended; ++n) {
        ended = !dump.next_line(kEepromSection);
        found = !ended && starts_section(dump.line);
        if (!ended && !found && !is_blank(dump.line))
            break;
    }
    if (!found && !ended)
        return "Wrong input file!\nThe EEPROM section holds no line 0000:.\n";
    if (found) {
        bool more = false;
        if (std::string error = dump.lines(kEepromSection, image, more); !error.empty())
            return error;
        // Read writes nothing after the EEPROM lines: what follows them is
        // not the dump.
        while (more) {
            if (!is_blank(dump.line))
                return "Wrong input file!\nThe EEPROM lines are followed by " + dump.line.substr(0, 20) + ".\n";
            more = dump.next_line(kEepromSection);
        }
    }
    // The end record ends the EEPROM pass at the end of the data.
    end_records(image, ReadEnd::EndRecord, dump.line_number);
    return {};
}

} // namespace

bool is_readback_dump(const std::string& file_name)
{
    return file_name.size() >= 1 && file_name.compare(1, std::string::npos, "eadback.txt") == 0;
}

bool holds_readback_dump(const FileText& file)
{
    return file.opened && recognise_format(file, false) == FileFormat::ReadbackDump;
}

bool readback_dump(const std::string& file_name, const FileText& file, bool binary)
{
    return is_readback_dump(file_name) || (!binary && holds_readback_dump(file));
}

DumpImage read_dump_image(const FileText& file)
{
    DumpImage image;
    image.opened = file.opened;
    image.not_regular = file.not_regular;
    image.flash.memory = Memory::Flash;
    image.eeprom.memory = Memory::Eeprom;
    image.flash.opened = image.eeprom.opened = file.opened;
    if (!file.opened)
        return image;
    DumpReader dump(file);
    image.flash_error = flash_lines(dump, image.flash);
    if (!image.flash_error.empty()) {
        image.flash.records.clear();
        return image;
    }
    image.eeprom_error = eeprom_lines(dump, image.eeprom);
    if (!image.eeprom_error.empty())
        image.eeprom.records.clear();
    return image;
}

DumpImage read_dump_file(const std::string& path) { return read_dump_image(read_file_text(path)); }

} // namespace tavrik
