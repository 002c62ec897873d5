#include "bench/target/avr_parts.h"

#include <array>
#include <cctype>

namespace tavrik::sim {

namespace {

using L = LockReadFormat;

// Byte-write times of the classic parts depend on the supply voltage; the
// upper end of each range is used, as the slow case a programmer must survive.
// The first part of an EEPROM write is the byte's own erase (half the time).
constexpr AvrPartInfo classic(std::string_view name, uint8_t s1, uint8_t s2, uint32_t flash,
                              uint32_t eeprom, L lock, bool rcen, uint32_t write_us,
                              uint32_t erase_us, uint8_t flash_poll, uint8_t ee_erasing,
                              uint8_t ee_writing, uint32_t clock_hz, uint8_t min_low = 0,
                              uint8_t min_high = 0, bool reset_after_erase = true)
{
    return AvrPartInfo{name,        {0x1E, s1, s2}, flash,      eeprom,     0,
                       lock,        false,          rcen,       false,      false,
                       0xFF,        0xFF,           0xFF,       -1,         0,
                       write_us,    write_us,       write_us / 2, erase_us, flash_poll,
                       ee_erasing,  ee_writing,     clock_hz,   min_low,    min_high,
                       reset_after_erase};
}

constexpr AvrPartInfo mega(std::string_view name, uint8_t s1, uint8_t s2, uint32_t flash,
                           uint32_t eeprom, uint16_t page_words, bool poll, bool ext,
                           uint8_t low, uint8_t high, uint8_t extended, int8_t eesave_fuse,
                           uint8_t eesave_mask, uint32_t page_us, uint32_t eeprom_us,
                           uint32_t erase_us, uint32_t clock_hz)
{
    return AvrPartInfo{name,        {0x1E, s1, s2}, flash,    eeprom,      page_words,
                       L::Mega,     true,           false,    poll,        ext,
                       low,         high,           extended, eesave_fuse, eesave_mask,
                       page_us,     eeprom_us,      0,        erase_us,    0xFF,
                       0xFF,        0xFF,           clock_hz, 0,           0,
                       false};
}

constexpr std::array kParts = {
    classic("AT90S1200", 0x90, 0x01, 1024, 64, L::None, false, 9000, 20000, 0xFF, 0x00, 0xFF,
            4000000, 1, 4),
    classic("AT90S2313", 0x91, 0x01, 2048, 128, L::None, false, 9000, 20000, 0x7F, 0x80, 0x7F,
            4000000),
    classic("AT90S2323", 0x91, 0x02, 2048, 128, L::Classic12S, false, 20000, 18000, 0xFF, 0x00,
            0xFF, 4000000),
    // The two RC-oscillator parts run at about 1 MHz from their internal clock.
    classic("AT90S2343", 0x91, 0x03, 2048, 128, L::Classic12S, true, 20000, 18000, 0xFF, 0x00,
            0xFF, 1000000),
    classic("ATtiny22", 0x91, 0x06, 2048, 128, L::Classic12S, true, 20000, 18000, 0xFF, 0x00,
            0xFF, 1000000),
    classic("AT90S4414", 0x92, 0x01, 4096, 256, L::None, false, 20000, 20000, 0x7F, 0x80, 0x7F,
            4000000),
    classic("AT90S4434", 0x92, 0x02, 4096, 256, L::Classic12S, false, 20000, 20000, 0xFF, 0x00,
            0xFF, 4000000),
    classic("AT90S4433", 0x92, 0x03, 4096, 256, L::Tiny21, false, 20000, 20000, 0xFF, 0x00,
            0xFF, 4000000),
    classic("AT90S8515", 0x93, 0x01, 8192, 512, L::None, false, 9000, 20000, 0x7F, 0x80, 0x7F,
            4000000),
    classic("AT90S8535", 0x93, 0x03, 8192, 512, L::Classic12S, false, 20000, 20000, 0xFF, 0x00,
            0xFF, 4000000),
    classic("ATtiny12", 0x90, 0x05, 1024, 64, L::Tiny21, false, 20000, 20000, 0xFF, 0xFF, 0xFF,
            1200000, 0, 0, false),
    AvrPartInfo{"ATtiny15", {0x1E, 0x90, 0x06}, 1024, 64, 0, L::None, false, false, false, false,
                0xFF, 0xFF, 0xFF, -1, 0, 4100, 8200, 4100, 8200, 0xFF, 0xFF, 0xFF, 1600000, 0, 0,
                false},
    mega("ATtiny13", 0x90, 0x07, 1024, 64, 16, true, false, 0x6A, 0xFF, 0xFF, 0, 0x40, 4500, 4000,
         9000, 1200000),
    mega("ATtiny2313", 0x91, 0x0A, 2048, 128, 16, true, true, 0x64, 0xDF, 0xFF, 1, 0x40, 4500,
         4000, 4000, 1000000),
    mega("ATmega48", 0x92, 0x05, 4096, 256, 32, true, true, 0x62, 0xDF, 0xFF, 1, 0x08, 4500, 3600,
         9000, 1000000),
    mega("ATmega48P", 0x92, 0x0A, 4096, 256, 32, true, true, 0x62, 0xDF, 0xFF, 1, 0x08, 4500,
         3600, 9000, 1000000),
    mega("ATmega8", 0x93, 0x07, 8192, 512, 32, false, false, 0xE1, 0xD9, 0xFF, 1, 0x08, 4500, 9000,
         9000, 1000000),
    mega("ATmega8515", 0x93, 0x06, 8192, 512, 32, false, false, 0xE1, 0xD9, 0xFF, 1, 0x08, 4500,
         9000, 9000, 1000000),
    mega("ATmega88", 0x93, 0x0A, 8192, 512, 32, true, true, 0x62, 0xDF, 0xF9, 1, 0x08, 4500, 3600,
         9000, 1000000),
    mega("ATmega88P", 0x93, 0x0F, 8192, 512, 32, true, true, 0x62, 0xDF, 0xF9, 1, 0x08, 4500,
         3600, 9000, 1000000),
    mega("ATmega16", 0x94, 0x03, 16384, 512, 64, false, false, 0xE1, 0x99, 0xFF, 1, 0x08, 4500,
         9000, 9000, 1000000),
    mega("ATmega163", 0x94, 0x02, 16384, 512, 64, false, false, 0xE2, 0xFF, 0xFF, -1, 0, 16000,
         4000, 32000, 1000000),
    mega("ATmega168", 0x94, 0x06, 16384, 512, 64, true, true, 0x62, 0xDF, 0xF9, 1, 0x08, 4500,
         3600, 9000, 1000000),
    mega("ATmega168P", 0x94, 0x0B, 16384, 512, 64, true, true, 0x62, 0xDF, 0xF9, 1, 0x08, 4500,
         3600, 9000, 1000000),
    mega("ATmega32", 0x95, 0x02, 32768, 1024, 64, false, false, 0xE1, 0x99, 0xFF, 1, 0x08, 4500,
         9000, 9000, 1000000),
    mega("ATmega328P", 0x95, 0x0F, 32768, 1024, 64, true, true, 0x62, 0xD9, 0xFF, 1, 0x08, 4500,
         3600, 9000, 1000000),
    mega("ATmega64", 0x96, 0x02, 65536, 2048, 128, false, true, 0xC1, 0x99, 0xFD, 1, 0x08, 4500,
         9000, 9000, 1000000),
    mega("ATmega128", 0x97, 0x02, 131072, 4096, 128, false, true, 0xC1, 0x99, 0xFD, 1, 0x08, 5000,
         10000, 10000, 1000000),
};

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::span<const AvrPartInfo> avr_parts()
{
    return kParts;
}

std::string known_part_names()
{
    std::string list;
    for (const auto& part : avr_parts()) {
        list += list.empty() ? "" : ", ";
        list += part.name;
    }
    return list;
}

const AvrPartInfo* find_avr_part(std::string_view name)
{
    for (const auto& p : kParts)
        if (same_name(p.name, name))
            return &p;
    return nullptr;
}

} // namespace tavrik::sim
