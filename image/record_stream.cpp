#include "image/record_stream.h"

#include <cstdio>

#include "base/hex_digits.h"

namespace tavrik {

int RecordStream::next_char()
{
    const int c = file_.get();
    return c == 0xFF ? -1 : c;  // a byte 0xFF counts as the end of the file
}

// The character code is shown as the signed character value, so a byte of
// 128 or more shows as eight digits beginning with six F.
void RecordStream::report_bad_char(int c)
{
    const int code = c < 0 ? c : static_cast<signed char>(static_cast<unsigned char>(c));
    char text[32];
    std::snprintf(text, sizeof text, "fehllesung %04X\n", static_cast<unsigned>(code));
    if (!quiet_)
        show_activity_text(s_, text);
    s_.ErrorText = kFormatErrorText;
}

bool RecordStream::read_byte(uint8_t& value)
{
    const int high = next_char();
    if (hex_digit_value(high) < 0) {
        report_bad_char(high);
        return false;
    }
    const int low = next_char();
    if (hex_digit_value(low) < 0) {
        report_bad_char(low);
        return false;
    }
    value = static_cast<uint8_t>(hex_pair_value(high, low));
    return true;
}

void RecordStream::skip(int n)
{
    for (int i = 0; i < n; ++i)
        if (next_char() < 0)
            return;
}

RecordStart RecordStream::next_record(RecordHeader& header)
{
    const int c = next_char();
    if (c < 0)
        return RecordStart::EndOfFile;
    ++records_;
    if (c != ':') {
        if (!quiet_)
            show_activity_text(s_, "Expected ':'\n");
        report_bad_char(c);
        return RecordStart::FormatError;
    }
    uint8_t count = 0;
    if (!read_byte(count))
        return RecordStart::FormatError;
    header.count = count;
    if (count == 0)
        return RecordStart::EndRecord;
    uint8_t high = 0, low = 0, type = 0;
    if (!read_byte(high) || !read_byte(low) || !read_byte(type))
        return RecordStart::FormatError;
    header.address = static_cast<uint32_t>(high) << 8 | low;
    header.type = type;
    return RecordStart::Data;
}

} // namespace tavrik
