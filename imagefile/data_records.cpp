#include <algorithm>

#include "imagefile/hex_image.h"

namespace tavrik {

void append_data_records(HexImage& image, uint32_t address, std::string_view bytes)
{
    constexpr std::size_t kRecordBytes = 16;
    for (std::size_t at = 0; at < bytes.size(); at += kRecordBytes) {
        HexRecord record;
        record.number = static_cast<int>(image.records.size()) + 1;
        record.address = address + static_cast<uint32_t>(at);
        record.offset = record.address & 0xFFFF;
        const std::string_view part = bytes.substr(at, kRecordBytes);
        record.data.assign(part.begin(), part.end());
        record.count = static_cast<int>(part.size());
        image.records.push_back(std::move(record));
    }
}

} // namespace tavrik
