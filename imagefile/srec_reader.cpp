#include <algorithm>
#include <cstdio>

#include "base/hex_digits.h"
#include "imagefile/srec_image.h"

namespace tavrik {

namespace {

constexpr std::size_t kShownCharacters = 60;

// Address bytes of the record types S0..S9; 0 for S4, which is not used.
constexpr int kAddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

bool data_type(int type) { return type >= 1 && type <= 3; }
bool count_type(int type) { return type == 5 || type == 6; }
bool end_type(int type) { return type >= 7; }

std::string shown(const std::string& line)
{
    return line.size() > kShownCharacters ? line.substr(0, kShownCharacters) + "..." : line;
}

class SrecReader {
public:
    SrecReader(const FileText& file, HexImage& image) : file_(file), image_(image) {}

    void read()
    {
        std::size_t pos = 0;
        const std::string& text = file_.text;
        while (pos < text.size() && image_.refusal.empty()) {
            std::size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string::npos)
                end = text.size();
            ++line_;
            read_line(trimmed(text.substr(pos, end - pos)));
            pos = end + 1;
        }
        if (!image_.refusal.empty())
            return;
        if (file_.end_mark && file_.after_mark.find_first_not_of(" \t\r\n\x1A") != std::string::npos)
            return refuse("text after a ^Z, where the reading stops", "");
        if (!ended_) {
            image_.stop.end = ReadEnd::EndOfFile;
            image_.stop.records = records_;
            image_.stop.line = line_;
        }
        if (data_records_ == 0)
            refuse("no data record (S1, S2 or S3) in the file", "");
    }

private:
    static std::string trimmed(std::string line)
    {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        return line;
    }

    void refuse(const char* fault, const std::string& line)
    {
        char head[96];
        if (line_ > 0 && !line.empty())
            std::snprintf(head, sizeof head, "The S-record file cannot be used: line %d, ", line_);
        else
            std::snprintf(head, sizeof head, "The S-record file cannot be used: ");
        image_.refusal = head + std::string(fault) + (line.empty() ? "" : ":\n" + shown(line)) + "\n";
    }

    void read_line(const std::string& line)
    {
        if (line.empty())
            return;
        if (ended_)
            return refuse("a record after the end record", line);
        if (line.size() < 2 || line[0] != 'S' || line[1] < '0' || line[1] > '9')
            return refuse("no S-record", line);
        const int type = line[1] - '0';
        if (kAddressBytes[type] == 0)
            return refuse("record type S4 is not used", line);
        std::vector<uint8_t> bytes;
        for (std::size_t i = 2; i + 1 < line.size(); i += 2) {
            const int value = hex_pair_value(line[i], line[i + 1]);
            if (value < 0)
                return refuse("a character that is no hex digit", line);
            bytes.push_back(static_cast<uint8_t>(value));
        }
        if (line.size() % 2 != 0 && !bytes.empty() && hex_digit_value(line.back()) < 0)
            return refuse("a character that is no hex digit", line);
        if (bytes.empty())
            return refuse("the record is cut short before its count", line);
        const std::size_t count = bytes[0];
        if (bytes.size() - 1 < count)
            return refuse("the record is cut short of the bytes its count gives", line);
        if (bytes.size() - 1 > count || line.size() % 2 != 0)
            return refuse("the line holds more than the bytes its count gives", line);
        const std::size_t address_bytes = static_cast<std::size_t>(kAddressBytes[type]);
        if (count < address_bytes + 1)
            return refuse("the count is too small for the record's address and checksum", line);
        unsigned sum = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            sum += bytes[i];
        if (static_cast<uint8_t>(~sum) != bytes.back())
            return refuse("checksum wrong", line);
        ++records_;
        uint32_t address = 0;
        for (std::size_t i = 0; i < address_bytes; ++i)
            address = address << 8 | bytes[1 + i];
        if (data_type(type))
            return take_data(address, bytes, address_bytes, line);
        if (count_type(type) && address != static_cast<uint32_t>(data_records_))
            return refuse("the count record does not match the data records before it", line);
        if (end_type(type)) {
            ended_ = true;
            image_.stop.end = ReadEnd::EndRecord;
            image_.stop.records = records_;
            image_.stop.line = line_;
        }
    }

    void take_data(uint32_t address, const std::vector<uint8_t>& bytes, std::size_t address_bytes,
                   const std::string& line)
    {
        ++data_records_;
        HexRecord record;
        record.number = records_;
        record.line = line_;
        record.data.assign(bytes.begin() + 1 + static_cast<long>(address_bytes), bytes.end() - 1);
        if (record.data.empty())
            return;
        if (static_cast<uint64_t>(address) + record.data.size() - 1 > 0xFFFFFFFFu)
            return refuse("the record's data run past the 32-bit address space", line);
        record.count = static_cast<int>(record.data.size());
        record.address = address;
        record.offset = address & 0xFFFF;
        image_.records.push_back(std::move(record));
    }

    const FileText& file_;
    HexImage& image_;
    int line_ = 0;
    int records_ = 0;
    int data_records_ = 0;
    bool ended_ = false;
};

// The image of `file` before any record is read: its memory and kind, and
// whether the file opened.
HexImage unread_image(const FileText& file, Memory memory, FileFormat format)
{
    HexImage image;
    image.memory = memory;
    image.format = format;
    image.opened = file.opened;
    image.not_regular = file.not_regular;
    return image;
}

} // namespace

HexImage read_srec_image(const FileText& file, Memory memory)
{
    HexImage image = unread_image(file, memory, FileFormat::SRecord);
    if (file.opened)
        SrecReader(file, image).read();
    return image;
}

HexImage read_binary_image(const FileText& file, Memory memory)
{
    HexImage image = unread_image(file, memory, FileFormat::Binary);
    if (!file.opened)
        return image;
    const std::string& bytes = file.bytes;
    append_data_records(image, 0, bytes);
    image.stop.end = ReadEnd::EndOfFile;
    image.stop.records = static_cast<int>(image.records.size());
    if (bytes.empty())
        image.refusal = "The binary file is empty: it holds nothing to write.\n";
    return image;
}

} // namespace tavrik
