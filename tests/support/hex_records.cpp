/*
 * Builds Intel HEX text from bytes and takes it apart again. hex_image cuts the data into records
 * through hex_record, and hex_bytes returns the address and value pairs of the data records,
 * without reading their checksums.
 */
#include "support/hex_records.h"

#include <cstdio>

namespace tavrik::test {

std::vector<uint8_t> byte_pattern(std::size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    // Wraps at 256: seed 250 gives 250, 1, 8.
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

std::string hex_record(uint16_t address, uint8_t type, const std::vector<uint8_t>& data)
{
    char buf[16];
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    std::snprintf(buf, sizeof buf, ":%02X%04X%02X", static_cast<unsigned>(data.size()), address, type);
    std::string out = buf;
    for (uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
        sum += b;
    }
    // The checksum brings the record's byte sum to 0 modulo 256. Bytes 01 02 at 0010 sum to 2 + 16
    // + 3 = 21, giving 235, or EB. The outer modulo turns 256 into 00 when the sum is already a
    // multiple.
    std::snprintf(buf, sizeof buf, "%02X\n", (256 - sum % 256) % 256);
    return out + buf;
}

std::string hex_image(uint16_t address, const std::vector<uint8_t>& data, bool with_end)
{
    std::string out;
    // Twenty bytes at 0100 become a record of 16 at 0100 and one of 4 at 0110.
    for (std::size_t i = 0; i < data.size(); i += 16) {
        std::vector<uint8_t> chunk(data.begin() + static_cast<std::ptrdiff_t>(i),
                                   data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), i + 16)));
        out += hex_record(static_cast<uint16_t>(address + i), 0, chunk);
    }
    if (with_end)
        out += ":00000001FF\n";
    return out;
}

std::vector<std::pair<uint16_t, uint8_t>> hex_bytes(const std::string& text)
{
    std::vector<std::pair<uint16_t, uint8_t>> out;
    auto byte_at = [&](std::size_t i) { return static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)); };
    // Offsets count from the colon: length at 1, address at 3 and 5, type at 7, data from 9.
    for (std::size_t pos = text.find(':'); pos != std::string::npos; pos = text.find(':', pos + 1)) {
        const unsigned count = byte_at(pos + 1);
        const unsigned address = byte_at(pos + 3) * 256u + byte_at(pos + 5);
        if (byte_at(pos + 7) != 0)
            continue;
        for (unsigned i = 0; i < count; ++i)
            out.emplace_back(static_cast<uint16_t>(address + i), byte_at(pos + 9 + 2 * i));
    }
    return out;
}

} // namespace tavrik::test
