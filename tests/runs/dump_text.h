// Readback dumps and HEX records written out by hand for the tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tavrik::test {

// A dump in the layout of Readback.txt: words high byte first, CR LF breaks.
inline std::string dump_text(const std::vector<uint16_t>& words, const std::vector<uint8_t>& eeprom)
{
    std::string t = "FLASH-Memory:\r\n";
    char buf[16];
    for (std::size_t w = 0; w < words.size(); ++w) {
        if (w % 8 == 0) {
            std::snprintf(buf, sizeof buf, "\r\n%.4X:", static_cast<unsigned>(w));
            t += buf;
        }
        std::snprintf(buf, sizeof buf, " %04X", static_cast<unsigned>(words[w]));
        t += buf;
    }
    t += "\r\n\r\n\r\nEEPROM-Memory:\r\n";
    for (std::size_t b = 0; b < eeprom.size(); ++b) {
        if (b % 8 == 0) {
            std::snprintf(buf, sizeof buf, "\r\n%.4X:", static_cast<unsigned>(b));
            t += buf;
        }
        std::snprintf(buf, sizeof buf, " %02X", static_cast<unsigned>(eeprom[b]));
        t += buf;
    }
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
