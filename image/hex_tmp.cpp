#include "image/hex_tmp.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/hex_digits.h"
#include "image/hex_input.h"
#include "platform/text_file.h"

namespace tavrik {

namespace {

constexpr int kWordsPerLine = 8;
constexpr std::size_t kFirstWordColumn = 6;  // "0000: " comes before the first word
constexpr std::size_t kWordPitch = 5;         // a space and four digits
// 16 bytes per record and 16-bit record addresses: 4096 lines reach word 0x7FFF.
constexpr uint32_t kMaxRecords = 4096;
constexpr int kFlashSectionSearchLines = 4;

bool blank_from(const char* line, std::size_t len, std::size_t from)
{
    for (std::size_t i = from; i < len; ++i)
        if (line[i] != ' ')
            return false;
    return true;
}

enum class LineWords { Good, Bad };

// Reads the words of a FLASH line by position into `bytes`, low byte first.
// A shorter line (the last one of a FLASH size that is not a multiple of 8)
// gives fewer words; anything but hex digits where a word stands is refused.
LineWords line_bytes(const char* line, std::string& bytes)
{
    bytes.clear();
    const std::size_t len = std::strlen(line);
    for (int k = 0; k < kWordsPerLine; ++k) {
        const std::size_t pos = kFirstWordColumn + kWordPitch * static_cast<std::size_t>(k);
        if (blank_from(line, len, pos - 1))
            break;
        if (pos + 4 > len)
            return LineWords::Bad;
        const int high = hex_pair_value(line[pos], line[pos + 1]);
        const int low = hex_pair_value(line[pos + 2], line[pos + 3]);
        if (high < 0 || low < 0)
            return LineWords::Bad;
        bytes.push_back(static_cast<char>(low));
        bytes.push_back(static_cast<char>(high));
    }
    return LineWords::Good;
}

// ":10AAAA00" + 16 data bytes + checksum (fewer bytes only for a short line).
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

// The word address a FLASH line is headed with ("0010:"), -1 when its first
// four characters are not hex digits.
long line_address(const char* line)
{
    const int high = hex_pair_value(line[0], line[1]);
    const int low = high < 0 ? -1 : hex_pair_value(line[2], line[3]);
    return low < 0 ? -1 : static_cast<long>(high) << 8 | low;
}

bool starts_flash_section(const char* line) { return std::strncmp(line, "0000:", 5) == 0; }

// The fifth character of a FLASH line is ':'; an empty or shorter line ends the section.
bool is_flash_line(const char* line) { return std::strlen(line) >= 5 && line[4] == ':'; }

} // namespace

bool is_readback_dump(const std::string& file_name)
{
    return file_name.size() >= 1 && file_name.compare(1, std::string::npos, "eadback.txt") == 0;
}

namespace {

// A conversion that cannot be completed leaves no hex.tmp behind: a part of
// an image must never be taken for the whole.
int conversion_failed(ImageState& s, TextFile& out, const char* text)
{
    out.close();
    std::error_code ec;
    std::filesystem::remove(kHexTmpFile, ec);
    s.ErrorText = text;
    return 1;
}

int convert_lines(ImageState& s, TextFile& dump, TextFile& out)
{
    const char* line = s.LineBuffer.data();
    bool found = false;
    for (int n = 0; n < kFlashSectionSearchLines && read_text_line(s, dump) == 0; ++n) {
        if (starts_flash_section(line)) {
            found = true;
            break;
        }
    }
    if (!found)
        return conversion_failed(s, out, "Wrong input file!\n");

    std::string bytes;
    uint32_t records = 0;
    bool more = true;
    do {
        if (records == kMaxRecords)
            return conversion_failed(s, out, "Dump too long: more than 4096 FLASH lines.\n");
        if (line_bytes(line, bytes) == LineWords::Bad)
            return conversion_failed(s, out, "Wrong input file!\n");
        // Each line's words go where its heading says, and the records are
        // numbered by line: a line removed, repeated or moved would put all
        // that follows at other addresses than the dump shows.
        const long expected = static_cast<long>(records) * kWordsPerLine;
        if (line_address(line) != expected) {
            std::string text = "Wrong input file!\nThe FLASH line headed ";
            text.append(line, 5);
            text += " stands where ";
            append_hex(text, static_cast<uint32_t>(expected), 4);
            text += ": belongs.\n";
            return conversion_failed(s, out, text.c_str());
        }
        // A line without any word makes no record: a record of count 0 would end the records.
        if (!bytes.empty() && !out.write(record_text(records * 16, bytes)))
            return conversion_failed(s, out, kHexTmpWriteErrorText);
        ++records;
        more = read_text_line(s, dump) == 0;
    } while (more && is_flash_line(line));
    // Read ends the FLASH lines with an empty line and the EEPROM section
    // follows. A file that ends among them (a copy cut short; its last
    // line, without a line end, is not even read) lacks words of the FLASH.
    if (!more)
        return conversion_failed(s, out, "Wrong input file!\nThe dump ends within its FLASH lines.\n");
    if (!out.close())
        return conversion_failed(s, out, kHexTmpWriteErrorText);
    return 0;
}

} // namespace

int convert_dump_to_hex(ImageState& s)
{
    TextFile dump(s.CurrentFilePath, TextFile::Mode::Read);
    if (!dump.is_open()) {
        s.ErrorText = "Cannot open input file.\n";
        if (dump.refused_not_regular())
            s.ErrorText += not_regular_file_text(s.CurrentFilePath) + "\n";
        return 1;
    }
    enter_start_directory(s);
    TextFile out(kHexTmpFile, TextFile::Mode::Write);
    if (!out.is_open()) {
        s.ErrorText = "Cannot open output file.\n";
        if (out.refused_not_regular())
            s.ErrorText += not_regular_file_text(kHexTmpFile) + "\n";
        return 1;
    }
    return convert_lines(s, dump, out);
}

} // namespace tavrik
