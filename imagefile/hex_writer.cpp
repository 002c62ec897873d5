#include "imagefile/hex_writer.h"

#include <algorithm>

#include "base/hex_digits.h"

namespace tavrik {

std::string hex_record_text(const HexRecord& record)
{
    std::string rec = ":";
    append_hex(rec, static_cast<uint32_t>(record.data.size()), 2);
    append_hex(rec, record.offset, 4);
    append_hex(rec, static_cast<uint32_t>(record.type), 2);
    unsigned sum = static_cast<unsigned>(record.data.size()) + (record.offset >> 8) + (record.offset & 0xFF) +
                   static_cast<unsigned>(record.type);
    for (uint8_t value : record.data) {
        append_hex(rec, value, 2);
        sum += value;
    }
    append_hex(rec, (256 - sum % 256) % 256, 2);
    rec += '\n';
    return rec;
}

std::string hex_text(const HexImage& image)
{
    // An image without address records whose records lie beyond the first
    // 64 KB (the dump of a big part) gets an extended linear address record
    // wherever the upper 16 bits change.
    const bool placed_by_address_records = std::any_of(image.records.begin(), image.records.end(), [](const HexRecord& r) {
        return r.type == kExtendedLinearAddressRecord || r.type == kExtendedSegmentAddressRecord;
    });
    std::string text;
    uint32_t upper = 0;
    for (const HexRecord& record : image.records) {
        if (!placed_by_address_records && record.address >> 16 != upper) {
            upper = record.address >> 16;
            HexRecord address;
            address.type = kExtendedLinearAddressRecord;
            address.data = {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)};
            text += hex_record_text(address);
        }
        text += hex_record_text(record);
    }
    if (image.stop.end == ReadEnd::EndRecord)
        text += ":00000001FF\n";
    return text;
}

} // namespace tavrik
