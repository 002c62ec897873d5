/*
 * Feeds a run the parsed records and their bytes. next_record selects a record, read_byte walks
 * its data, and when either runs out the image's ReadStop supplies how the file's reading ended.
 */
#include "runs/record_stream.h"

#include <cstdio>

namespace tavrik {

// The character code is shown as the signed character value, so a byte of
// 128 or more shows as eight digits beginning with six F.
void RecordStream::report_bad_char(int c)
{
    // 0xE4 becomes -28 and shows as FFFFFFE4, 0x47 as 0047; a negative `c` is kept as it is.
    const int code = c < 0 ? c : static_cast<signed char>(static_cast<unsigned char>(c));
    char text[32];
    std::snprintf(text, sizeof text, "fehllesung %04X\n", static_cast<unsigned>(code));
    show_activity_text(s_, text);
    s_.ErrorText = kFormatErrorText;
}

bool RecordStream::read_byte(uint8_t& value)
{
    if (current_ && byte_ < current_->data.size()) {
        value = current_->data[byte_++];
        return true;
    }
    report_bad_char(image_.stop.bad_char);
    return false;
}

RecordStart RecordStream::next_record(const HexRecord*& record)
{
    if (next_ < image_.records.size()) {
        current_ = &image_.records[next_++];
        byte_ = 0;
        number_ = current_->number;
        record = current_;
        return RecordStart::Data;
    }
    // With no current record, a later read_byte fails instead of returning bytes of the last one.
    current_ = nullptr;
    const ReadStop& stop = image_.stop;
    number_ = stop.records;
    switch (stop.end) {
    case ReadEnd::EndRecord: return RecordStart::EndRecord;
    case ReadEnd::EndOfFile: return RecordStart::EndOfFile;
    case ReadEnd::FormatError: break;
    }
    if (stop.expected_colon)
        show_activity_text(s_, "Expected ':'\n");
    report_bad_char(stop.bad_char);
    return RecordStart::FormatError;
}

} // namespace tavrik
