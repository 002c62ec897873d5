#include "fuses/fuse_table.h"

#include "base/ascii_case.h"

namespace tavrik::fuses {
namespace {

// Parts whose avr-libc defaults disagree with their datasheets.
struct DefaultCorrection {
    std::string_view part;
    std::array<uint8_t, max_fuse_bytes> defaults;
};

constexpr DefaultCorrection kDefaultCorrections[] = {
    // The internal 8 MHz RC is CKSEL 0100 on this part (0010 is 4 MHz).
    {"ATtiny4313", {0x64, 0xDF, 0xFF}},
    // Low fuse bit 5 (SPIEN to avr-libc) is not in the serial read answer: it reads 1.
    {"ATmega163", {0xF2, 0xFF, 0xFF}},
    // Shipped with SUT1..0 = 10, not 00.
    {"ATmega164P", {0x62, 0x99, 0xFF}},
    {"ATmega644", {0x62, 0x99, 0xFF}},
    {"ATmega644P", {0x62, 0x99, 0xFF}},
    {"ATmega1284P", {0x62, 0x99, 0xFF}},
    // avr-libc programs the CKSEL bits the datasheet leaves unprogrammed, and
    // misses JTAGEN, BOOTSZ1 and the brown-out level.
    {"ATmega32U4", {0x5E, 0x99, 0xF3}},
    // Shipped with SUT1..0 = 00.
    {"ATmega64", {0xC1, 0x99, 0xFD}},
    {"ATmega128", {0xC1, 0x99, 0xFD}},
};

} // namespace

const PartFuses* find_part_fuses(std::string_view part)
{
    // A device line naming parts that share a signature ("ATmega8/8A") has
    // the table of its first part.
    part = part.substr(0, part.find('/'));
    for (const PartFuses& p : part_fuse_tables())
        if (equal_nocase(p.part, part))
            return &p;
    return nullptr;
}

uint8_t present_bits(const PartFuses& part, unsigned byte)
{
    uint8_t present = 0;
    for (const FuseBit& b : part.bits)
        if (b.byte == byte)
            present = static_cast<uint8_t>(present | b.mask());
    return present;
}

std::array<uint8_t, max_fuse_bytes> datasheet_defaults(const PartFuses& part)
{
    for (const DefaultCorrection& c : kDefaultCorrections)
        if (c.part == part.part)
            return c.defaults;
    return {part.defaults[0], part.defaults[1], part.defaults[2]};
}

const FuseBit* find_bit(const PartFuses& part, std::string_view name)
{
    for (const FuseBit& b : part.bits)
        if (b.name == name)
            return &b;
    return nullptr;
}

} // namespace tavrik::fuses
