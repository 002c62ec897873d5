// Readback dumps and HEX records written out by hand for the tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tavrik::test {

// One section of a dump: eight values a row, each row led by its address.
template <typename T>
void append_dump_rows(std::string& t, const std::vector<T>& values, const char* value_format)
{
    char buf[16];
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % 8 == 0) {
            std::snprintf(buf, sizeof buf, "\r\n%.4X:", static_cast<unsigned>(i));
            t += buf;
        }
        std::snprintf(buf, sizeof buf, value_format, static_cast<unsigned>(values[i]));
        t += buf;
    }
}

// A dump in the layout of Readback.txt: words high byte first, CR LF breaks.
inline std::string dump_text(const std::vector<uint16_t>& words, const std::vector<uint8_t>& eeprom)
{
    std::string t = "FLASH-Memory:\r\n";
    append_dump_rows(t, words, " %04X");
    t += "\r\n\r\n\r\nEEPROM-Memory:\r\n";
    append_dump_rows(t, eeprom, " %02X");
    return t;
}

// One Intel HEX record with its checksum, without line end.
inline std::string hex_record(uint32_t address, uint8_t type, const std::vector<uint8_t>& data)
{
    char buf[16];
    std::string r = ":";
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8 & 0xFF) + (address & 0xFF) + type;
    std::snprintf(buf, sizeof buf, "%02X%04X%02X", static_cast<unsigned>(data.size()),
                  static_cast<unsigned>(address & 0xFFFF), static_cast<unsigned>(type));
    r += buf;
    for (uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(b));
        r += buf;
        sum += b;
    }
    std::snprintf(buf, sizeof buf, "%02X", (256 - sum % 256) % 256);
    return r + buf;
}

inline const std::string kEndRecord = ":00000001FF";

} // namespace tavrik::test
