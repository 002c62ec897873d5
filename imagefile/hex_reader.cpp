#include "base/hex_digits.h"
#include "imagefile/hex_image.h"
#include "imagefile/text_lines.h"

namespace tavrik {

namespace {

// Reads the records character by character, as the runs always have: record
// start, count, address and type, then the data bytes; after a record its
// checksum and line end are passed over unread (three characters), so that
// anything more on the line stands where the next record must start.
class HexReader {
public:
    HexReader(const FileText& file, HexImage& image) : in_(file), image_(image) {}

    void read()
    {
        uint32_t base = 0;
        for (;;) {
            const int c = next_char();
            if (c < 0) {
                stop(ReadEnd::EndOfFile);
                read_after_end();
                return;
            }
            ++records_;
            if (c != ':') {
                image_.stop.expected_colon = true;
                return format_error(c);
            }
            uint8_t count = 0;
            if (!read_byte(count))
                return;
            if (count == 0) {
                stop(ReadEnd::EndRecord);
                read_after_end();
                return;
            }
            HexRecord record;
            record.number = records_;
            record.line = line_;
            record.count = count;
            uint8_t high = 0, low = 0, type = 0;
            if (!read_byte(high) || !read_byte(low) || !read_byte(type))
                return;
            record.offset = static_cast<uint32_t>(high) << 8 | low;
            record.address = base + record.offset;
            record.type = type;
            if (type == kStartSegmentAddressRecord || type == kStartLinearAddressRecord) {
                skip(count * 2);
            } else {
                for (int i = 0; i < count; ++i) {
                    uint8_t b = 0;
                    if (!read_byte(b)) {
                        image_.stop.in_record = true;
                        image_.records.push_back(std::move(record));
                        return;
                    }
                    record.data.push_back(b);
                }
            }
            if (count == 2 && type == kExtendedLinearAddressRecord)
                base = static_cast<uint32_t>(record.data[0] << 8 | record.data[1]) << 16;
            else if (count == 2 && type == kExtendedSegmentAddressRecord)
                base = static_cast<uint32_t>(record.data[0] << 8 | record.data[1]) << 4;
            image_.records.push_back(std::move(record));
            skip(3);
        }
    }

private:
    int next_char()
    {
        const int c = in_.get();
        last_was_ff_ = c == 0xFF;
        if (c == '\n')
            ++line_;
        return c == 0xFF ? -1 : c;
    }

    void stop(ReadEnd end)
    {
        image_.stop.end = end;
        image_.stop.records = records_;
        image_.stop.line = line_;
        if (end != ReadEnd::EndOfFile)
            return;
        // A byte 0xFF, or a ^Z with more after it: the look after the end
        // goes on past it.
        if (last_was_ff_) {
            image_.stop.mark = EndMark::Byte0xFF;
        } else if (in_.read_on_past_end_mark()) {
            image_.stop.mark = EndMark::CtrlZ;
            past_mark_ = true;
        }
    }

    void format_error(int c)
    {
        stop(ReadEnd::FormatError);
        image_.stop.bad_char = c;
    }

    bool read_byte(uint8_t& value)
    {
        const int high = next_char();
        if (hex_digit_value(high) < 0) {
            format_error(high);
            return false;
        }
        const int low = next_char();
        if (hex_digit_value(low) < 0) {
            format_error(low);
            return false;
        }
        value = static_cast<uint8_t>(hex_pair_value(high, low));
        return true;
    }

    void skip(int n)
    {
        for (int i = 0; i < n; ++i)
            if (next_char() < 0)
                return;
    }

    // The rest of the line the reading stopped in is passed over; every
    // following line is kept whole, past a ^Z too.
    void read_after_end()
    {
        std::string line;
        bool stop_line = !past_mark_;
        for (;;) {
            int c = in_.get();
            if (c < 0 && in_.read_on_past_end_mark())
                c = '\n';
            if (c >= 0 && c != '\n' && c != '\r') {
                if (!stop_line)
                    line.push_back(static_cast<char>(c));
                continue;
            }
            // The file's end after a line end leaves no line.
            if (!stop_line && (c >= 0 || !line.empty()))
                image_.after_end.push_back(line);
            if (c < 0)
                return;
            stop_line = false;
            line.clear();
        }
    }

    TextCursor in_;
    HexImage& image_;
    int records_ = 0;
    int line_ = 1;
    bool last_was_ff_ = false;
    bool past_mark_ = false;
};

} // namespace

HexImage read_hex_image(const FileText& file, Memory memory)
{
    HexImage image;
    image.memory = memory;
    image.opened = file.opened;
    image.not_regular = file.not_regular;
    if (!file.opened)
        return image;
    HexReader(file, image).read();
    TextCursor lines(file);
    std::string line;
    while (read_text_line(lines, line))
        image.lines.push_back(line);
    return image;
}

HexImage read_hex_file(const std::string& path, Memory memory)
{
    return read_hex_image(read_file_text(path), memory);
}

} // namespace tavrik
