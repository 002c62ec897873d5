#include "imagefile/hex_writer.h"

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
    std::string text;
    for (const HexRecord& record : image.records)
        text += hex_record_text(record);
    if (image.stop.end == ReadEnd::EndRecord)
        text += ":00000001FF\n";
    return text;
}

} // namespace tavrik
