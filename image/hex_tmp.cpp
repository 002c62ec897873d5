#include "image/hex_tmp.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/hex_digits.h"
#include "image/hex_input.h"
#include "platform/text_file.h"

namespace tavrik {

namespace {

constexpr int kItemsPerLine = 8;
constexpr std::size_t kFirstItemColumn = 6;  // "0000: " comes before the first word or byte
constexpr int kSectionSearchLines = 4;

// The two sections of a dump, read by the same rules: FLASH lines hold words
// of four digits (high byte first), EEPROM lines bytes of two; each line is
// headed by the address of its first word or byte.
struct Section {
    const char* memory;
    std::size_t digits;      // of one word or byte
    uint32_t max_lines;      // 16-bit record addresses: the lines that reach 64 KB
    const char* out_file;
    const char* write_error;
    // The last line of the dump has no line end: the EEPROM section reads it too.
    bool unended_last_line;
};

constexpr Section kFlashSection{"FLASH", 4, 4096, kHexTmpFile, kHexTmpWriteErrorText, false};
constexpr Section kEepromSection{"EEPROM", 2, 8192, kEepTmpFile, kEepTmpWriteErrorText, true};

std::size_t line_span(const Section& sec) { return kItemsPerLine * sec.digits / 2; }

bool blank_from(const char* line, std::size_t len, std::size_t from)
{
    for (std::size_t i = from; i < len; ++i)
        if (line[i] != ' ')
            return false;
    return true;
}

enum class LineWords { Good, Bad };

// Reads the words or bytes of a line by position into `bytes`, low byte
// first. A shorter line (the last one of a memory size that is not a
// multiple of 8) gives fewer; anything but hex digits where one stands is
// refused.
LineWords line_bytes(const Section& sec, const char* line, std::string& bytes)
{
    bytes.clear();
    const std::size_t len = std::strlen(line);
    for (int k = 0; k < kItemsPerLine; ++k) {
        const std::size_t pos = kFirstItemColumn + (sec.digits + 1) * static_cast<std::size_t>(k);
        if (blank_from(line, len, pos - 1))
            break;
        if (pos + sec.digits > len)
            return LineWords::Bad;
        std::string item;
        for (std::size_t d = 0; d < sec.digits; d += 2) {
            const int value = hex_pair_value(line[pos + d], line[pos + d + 1]);
            if (value < 0)
                return LineWords::Bad;
            item.insert(item.begin(), static_cast<char>(value));
        }
        bytes += item;
    }
    return LineWords::Good;
}

// ":10AAAA00" + the data bytes + checksum.
std::string record_text(uint32_t address, const std::string& bytes)
{
    std::string rec = ":";
    append_hex(rec, static_cast<uint32_t>(bytes.size()), 2);
    append_hex(rec, address, 4);
    rec += "00";
    unsigned sum = static_cast<unsigned>(bytes.size()) + (address >> 8) + (address & 0xFF);
    for (char b : bytes) {
        const auto value = static_cast<unsigned char>(b);
        append_hex(rec, value, 2);
        sum += value;
    }
    append_hex(rec, (256 - sum % 256) % 256, 2);
    rec += '\n';
    return rec;
}

// The address a line is headed with ("0010:"), -1 when its first four
// characters are not hex digits.
long line_address(const char* line)
{
    const int high = hex_pair_value(line[0], line[1]);
    const int low = high < 0 ? -1 : hex_pair_value(line[2], line[3]);
    return low < 0 ? -1 : static_cast<long>(high) << 8 | low;
}

bool starts_section(const char* line) { return std::strncmp(line, "0000:", 5) == 0; }

// The fifth character of a line of words or bytes is ':'; an empty or shorter line ends the section.
bool is_section_line(const char* line) { return std::strlen(line) >= 5 && line[4] == ':'; }

bool is_blank(const char* line) { return blank_from(line, std::strlen(line), 0); }

} // namespace

bool is_readback_dump(const std::string& file_name)
{
    return file_name.size() >= 1 && file_name.compare(1, std::string::npos, "eadback.txt") == 0;
}

namespace {

// Writes the records of a section into its file. A conversion that cannot
// be completed leaves no file behind: a part of an image must never be
// taken for the whole.
class Conversion {
public:
    Conversion(ImageState& s, TextFile& dump, const Section& sec, TextFile* out)
        : s_(s), dump_(dump), sec_(sec), out_(out)
    {
    }

    int failed(const std::string& text)
    {
        if (out_) {
            out_->close();
            std::error_code ec;
            std::filesystem::remove(sec_.out_file, ec);
        }
        s_.ErrorText = text;
        return 1;
    }

    bool next_line() { return read_text_line(s_, dump_, sec_.unended_last_line) == 0; }

    // Reads lines until the section's first one ("0000:") within a few lines.
    bool find_start()
    {
        for (int n = 0; n < kSectionSearchLines && next_line(); ++n)
            if (starts_section(s_.LineBuffer.data()))
                return true;
        return false;
    }

    // Converts the section's lines from the current one, which starts it.
    // Returns 0 with `more` telling whether a line follows the section
    // (then in LineBuffer), 1 failed with ErrorText.
    int lines(bool& more)
    {
        const char* line = s_.LineBuffer.data();
        std::string bytes;
        uint32_t records = 0;
        do {
            if (records == sec_.max_lines)
                return failed("Dump too long: more than " + std::to_string(sec_.max_lines) + " " +
                              sec_.memory + " lines.\n");
            if (line_bytes(sec_, line, bytes) == LineWords::Bad)
                return failed("Wrong input file!\n");
            // Each line's words go where its heading says, and the records are
            // numbered by line: a line removed, repeated or moved would put all
            // that follows at other addresses than the dump shows.
            const long expected = static_cast<long>(records) * kItemsPerLine;
            if (line_address(line) != expected) {
                std::string text = "Wrong input file!\nThe ";
                text += sec_.memory;
                text += " line headed ";
                text.append(line, 5);
                text += " stands where ";
                append_hex(text, static_cast<uint32_t>(expected), 4);
                text += ": belongs.\n";
                return failed(text);
            }
            // A line without any word makes no record: a record of count 0 would end the records.
            if (out_ && !bytes.empty() &&
                !out_->write(record_text(records * static_cast<uint32_t>(line_span(sec_)), bytes)))
                return failed(sec_.write_error);
            ++records;
            more = next_line();
        } while (more && is_section_line(line));
        return 0;
    }

    int close()
    {
        if (out_ && !out_->close())
            return failed(sec_.write_error);
        return 0;
    }

private:
    ImageState& s_;
    TextFile& dump_;
    const Section& sec_;
    TextFile* out_;
};

// The FLASH lines, into `out` when given. Read ends them with an empty line
// and the EEPROM section follows. A file that ends among them (a copy cut
// short; its last line, without a line end, is not even read) lacks words of
// the FLASH.
int flash_lines(ImageState& s, TextFile& dump, TextFile* out)
{
    Conversion flash(s, dump, kFlashSection, out);
    if (!flash.find_start())
        return flash.failed("Wrong input file!\n");
    bool more = false;
    if (flash.lines(more) != 0)
        return 1;
    if (!more)
        return flash.failed("Wrong input file!\nThe dump ends within its FLASH lines.\n");
    return flash.close();
}

// After the FLASH lines (the line after them in LineBuffer): the EEPROM
// header, then its lines up to the end of the dump. A dump of a part without
// EEPROM ends with the header.
int eeprom_lines(ImageState& s, TextFile& dump, TextFile& out)
{
    Conversion eeprom(s, dump, kEepromSection, &out);
    bool header = false;
    for (int n = 0; n < kSectionSearchLines && !header; ++n) {
        header = std::strcmp(s.LineBuffer.data(), "EEPROM-Memory:") == 0;
        if (!header && !eeprom.next_line())
            break;
    }
    if (!header)
        return eeprom.failed("Wrong input file!\nNo EEPROM-Memory: section follows the FLASH lines.\n");
    // An empty line comes between the header and the first line.
    bool found = false;
    bool ended = false;
    for (int n = 0; n < kSectionSearchLines && !found && !ended; ++n) {
        ended = !eeprom.next_line();
        found = !ended && starts_section(s.LineBuffer.data());
        if (!ended && !found && !is_blank(s.LineBuffer.data()))
            break;
    }
    if (!found && !ended)
        return eeprom.failed("Wrong input file!\nThe EEPROM section holds no line 0000:.\n");
    if (found) {
        bool more = false;
        if (eeprom.lines(more) != 0)
            return 1;
        // Read writes nothing after the EEPROM lines: what follows them is
        // not the dump.
        while (more) {
            if (!is_blank(s.LineBuffer.data())) {
                std::string text = "Wrong input file!\nThe EEPROM lines are followed by ";
                text.append(s.LineBuffer.data(), std::min<std::size_t>(std::strlen(s.LineBuffer.data()), 20));
                text += ".\n";
                return eeprom.failed(text);
            }
            more = eeprom.next_line();
        }
    }
    // The end record ends the EEPROM pass at the end of the data.
    if (!out.write(":00000001FF\n"))
        return eeprom.failed(kEepTmpWriteErrorText);
    return eeprom.close();
}

// Opens the dump and, in the start folder, the file made of it.
bool open_files(ImageState& s, TextFile& dump, TextFile& out, const char* out_file)
{
    if (!dump.open(s.CurrentFilePath, TextFile::Mode::Read)) {
        s.ErrorText = "Cannot open input file.\n";
        if (dump.refused_not_regular())
            s.ErrorText += not_regular_file_text(s.CurrentFilePath) + "\n";
        return false;
    }
    enter_start_directory(s);
    if (!out.open(out_file, TextFile::Mode::Write)) {
        s.ErrorText = "Cannot open output file.\n";
        if (out.refused_not_regular())
            s.ErrorText += not_regular_file_text(out_file) + "\n";
        return false;
    }
    return true;
}

} // namespace

int convert_dump_to_hex(ImageState& s)
{
    TextFile dump;
    TextFile out;
    if (!open_files(s, dump, out, kHexTmpFile))
        return 1;
    return flash_lines(s, dump, &out);
}

int convert_dump_eeprom(ImageState& s)
{
    TextFile dump;
    TextFile out;
    if (!open_files(s, dump, out, kEepTmpFile))
        return 1;
    if (flash_lines(s, dump, nullptr) != 0) {
        out.close();
        std::error_code ec;
        std::filesystem::remove(kEepTmpFile, ec);
        return 1;
    }
    return eeprom_lines(s, dump, out);
}

} // namespace tavrik
