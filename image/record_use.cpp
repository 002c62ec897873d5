#include "image/record_use.h"

#include <cstdio>
#include <string>

#include "base/hex_digits.h"

namespace tavrik {

namespace {

bool start_record(int type)
{
    return type == kStartSegmentAddressRecord || type == kStartLinearAddressRecord;
}

bool address_record(int type)
{
    return type == kExtendedSegmentAddressRecord || type == kExtendedLinearAddressRecord;
}

// The record as it stands in the file up to its data (upper case; long
// data are cut).
std::string record_text(const RecordHeader& record, const std::string& data_digits)
{
    std::string text = ":";
    append_hex(text, static_cast<uint32_t>(record.count), 2);
    append_hex(text, record.address, 4);
    append_hex(text, static_cast<uint32_t>(record.type), 2);
    constexpr std::size_t kShownDigits = 16;
    if (data_digits.size() > kShownDigits)
        return text + data_digits.substr(0, kShownDigits) + "...";
    return text + data_digits;
}

} // namespace

RecordUse sort_record(RecordStream& records, const RecordHeader& record, ImageState& s)
{
    if (start_record(record.type)) {
        records.skip(record.count * 2);
        return RecordUse::Skipped;
    }
    if (!address_record(record.type))
        return RecordUse::Data;

    // The upper address: a segment (bits 4..19) or the upper 16 bits.
    std::string digits;
    uint32_t upper = 0;
    for (int i = 0; i < record.count; ++i) {
        uint8_t b = 0;
        if (!records.read_byte(b))
            return RecordUse::FormatError;
        append_hex(digits, b, 2);
        upper = (upper << 8 | b) & 0xFFFF;
    }
    if (record.count == 2 && upper == 0)
        return RecordUse::Skipped;

    char head[64];
    if (record.count == 2)
        std::snprintf(head, sizeof head, "The file addresses memory beyond 64 KB:\nrecord %d, ",
                      records.record_number());
    else
        std::snprintf(head, sizeof head, "Record %d is no valid address record:\n",
                      records.record_number());
    s.ErrorText = head + record_text(record, digits) + "\n";
    return RecordUse::Refused;
}

} // namespace tavrik
