#include "bench/target/avr_parts.h"

#include "base/ascii_case.h"

namespace tavrik::sim {

namespace {

using L = LockReadFormat;
using F = ClassicFuses;

// What every row states itself: which part it is and how large its memories are.
struct PartIdentity {
    std::string_view name;
    uint8_t signature[3];
    uint32_t flash_bytes;
    uint32_t eeprom_bytes;
    uint16_t page_words = 0;  // 0: byte-mode FLASH writes
};

// `base` with `changes` made to it: a family made from a wider one.
template <typename Changes>
constexpr AvrPartInfo with(AvrPartInfo base, Changes changes)
{
    changes(base);
    return base;
}

// A part of `family`: the family's values, the part's identity, then
// whatever the part does differently from its family.
template <typename Deviations>
constexpr AvrPartInfo part(const AvrPartInfo& family, const PartIdentity& id, Deviations deviations)
{
    return with(family, [&](AvrPartInfo& p) {
        p.name = id.name;
        for (int i = 0; i < 3; ++i)
            p.signature[i] = id.signature[i];
        p.flash_bytes = id.flash_bytes;
        p.eeprom_bytes = id.eeprom_bytes;
        p.page_words = id.page_words;
        deviations(p);
    });
}

constexpr AvrPartInfo part(const AvrPartInfo& family, const PartIdentity& id)
{
    return part(family, id, [](AvrPartInfo&) {});
}

// A classic part's byte write takes as long in FLASH as in EEPROM; the
// first half of an EEPROM write is the byte's own erase.
constexpr void classic_byte_write_us(AvrPartInfo& p, uint32_t us)
{
    p.flash_write_us = us;
    p.eeprom_write_us = us;
    p.eeprom_erase_us = us / 2;
}

// The classic AT90S parts: byte-mode writes, RESET and a new Programming
// Enable after Chip Erase. Their write times depend on the supply voltage;
// the upper end of each range is used, as the slow case a programmer must
// survive.
constexpr AvrPartInfo kClassicAt90s = {
    .lock_read = L::Classic12S,
    .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
    .chip_erase_us = 20000, .eeprom_poll_erasing = 0x00,
    .default_clock_hz = 4000000, .reset_after_erase = true};

// The AT90S2313, 4414 and 8515: no Read Lock bits, and the polling values
// of data polling (0x7F while FLASH is busy, 0x80 then 0x7F in EEPROM).
constexpr AvrPartInfo kAt90sDataPolling = with(kClassicAt90s, [](AvrPartInfo& p) {
    p.lock_read = L::None;
    p.flash_poll = 0x7F;
    p.eeprom_poll_erasing = 0x80;
    p.eeprom_poll_writing = 0x7F;
});

// The ATtiny12 and ATtiny15: byte mode, one fuse byte, one calibration byte.
constexpr AvrPartInfo kClassicTiny = {
    .lock_read = L::Tiny21, .classic_fuses = F::FuseByte,
    .spien_fuse = 0, .spien_mask = 0x20, .calibration_bytes = 1,
    .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
    .chip_erase_us = 20000,
    .default_clock_hz = 1200000};

// Every page-mode part: the mega instruction set, EESAVE and SPIEN in the
// high fuse, run from the internal 1 MHz clock as shipped. These parts
// report no erase phase of an EEPROM write.
constexpr AvrPartInfo kMegaInstructionSet = {
    .lock_read = L::Mega, .mega_instructions = true,
    .eesave_fuse = 1, .eesave_mask = 0x08, .spien_fuse = 1, .spien_mask = 0x20,
    .flash_write_us = 4500, .chip_erase_us = 9000,
    .default_clock_hz = 1000000};

// The older megas: two fuse bytes, no Poll RDY/BSY, four calibration bytes
// (one per internal oscillator frequency).
constexpr AvrPartInfo kOlderMega = with(kMegaInstructionSet, [](AvrPartInfo& p) {
    p.default_fuse_low = 0xE1;
    p.default_fuse_high = 0x99;
    p.calibration_bytes = 4;
    p.eeprom_write_us = 9000;
});

// The ATmega64 and ATmega128: older megas with an extended fuse byte.
constexpr AvrPartInfo kOlderMegaExtendedFuse = with(kOlderMega, [](AvrPartInfo& p) {
    p.has_extended_fuse = true;
    p.default_fuse_low = 0xC1;
    p.default_fuse_ext = 0xFD;
    p.fuse_ext_fixed_ones = 0xFC;
});

// The parts of today: Poll RDY/BSY, three fuse bytes, one calibration byte.
constexpr AvrPartInfo kPollingMega = with(kMegaInstructionSet, [](AvrPartInfo& p) {
    p.has_poll_instruction = true;
    p.has_extended_fuse = true;
    p.default_fuse_low = 0x62;
    p.fuse_ext_fixed_ones = 0xF8;
    p.calibration_bytes = 1;
});

// The tinies of today: no boot loader section, so the extended fuse holds
// only SELFPRGEN and the lock byte only LB1 and LB2.
constexpr AvrPartInfo kNewerTiny = with(kPollingMega, [](AvrPartInfo& p) {
    p.default_fuse_high = 0xDF;
    p.rstdisbl_mask = 0x80;
    p.dwen_mask = 0x40;
    p.fuse_ext_fixed_ones = 0xFE;
    p.lock_bits_present = 0x03;
    p.eeprom_page_bytes = 4;
    p.eeprom_write_us = 4000;
});

// The ATmega48/88/168/328 family.
constexpr AvrPartInfo kMegaX8 = with(kPollingMega, [](AvrPartInfo& p) {
    p.default_fuse_high = 0xDF;
    p.rstdisbl_mask = 0x80;
    p.dwen_mask = 0x40;
    p.default_fuse_ext = 0xF9;
    p.eeprom_page_bytes = 4;
    p.eeprom_write_us = 3600;
    p.clock_fuses = ClockFuses::MegaX8;
});

// The ATmega164/324/644 family.
constexpr AvrPartInfo kMegaX4 = with(kPollingMega, [](AvrPartInfo& p) {
    p.default_fuse_high = 0x99;
    p.eeprom_page_bytes = 8;
    p.eeprom_write_us = 9000;
});

// The ATmega1280/1281/2560/2561: the ATmega164/324/644 family's times and
// EEPROM page, the extended fuse unprogrammed.
constexpr AvrPartInfo kBigMega = with(kMegaX4, [](AvrPartInfo& p) { p.default_fuse_ext = 0xFF; });

constexpr AvrPartInfo kParts[] = {
    part(kClassicAt90s, {"AT90S1200", {0x1E, 0x90, 0x01}, 1024, 64}, [](AvrPartInfo& p) {
        p.lock_read = L::None;
        classic_byte_write_us(p, 9000);
        p.min_low_clocks = 1;
        p.min_high_clocks = 4;
    }),
    part(kAt90sDataPolling, {"AT90S2313", {0x1E, 0x91, 0x01}, 2048, 128},
         [](AvrPartInfo& p) { classic_byte_write_us(p, 9000); }),
    part(kClassicAt90s, {"AT90S2323", {0x1E, 0x91, 0x02}, 2048, 128},
         [](AvrPartInfo& p) { p.chip_erase_us = 18000; }),
    // The two RC-oscillator parts run at about 1 MHz from their internal clock.
    part(kClassicAt90s, {"AT90S2343", {0x1E, 0x91, 0x03}, 2048, 128}, [](AvrPartInfo& p) {
        p.has_rcen = true;
        p.chip_erase_us = 18000;
        p.default_clock_hz = 1000000;
    }),
    part(kClassicAt90s, {"ATtiny22", {0x1E, 0x91, 0x06}, 2048, 128}, [](AvrPartInfo& p) {
        p.has_rcen = true;
        p.chip_erase_us = 18000;
        p.default_clock_hz = 1000000;
    }),
    part(kAt90sDataPolling, {"AT90S4414", {0x1E, 0x92, 0x01}, 4096, 256}),
    part(kClassicAt90s, {"AT90S4434", {0x1E, 0x92, 0x02}, 4096, 256}),
    part(kClassicAt90s, {"AT90S4433", {0x1E, 0x92, 0x03}, 4096, 256}, [](AvrPartInfo& p) {
        p.lock_read = L::Tiny21;
        p.classic_fuses = F::LowBits;
        p.default_fuse_low = 0xDA;
        p.spien_fuse = 0;
        p.spien_mask = 0x20;
        p.fuse_low_fixed_ones = 0xC0;
    }),
    part(kAt90sDataPolling, {"AT90S8515", {0x1E, 0x93, 0x01}, 8192, 512},
         [](AvrPartInfo& p) { classic_byte_write_us(p, 9000); }),
    part(kClassicAt90s, {"AT90S8535", {0x1E, 0x93, 0x03}, 8192, 512},
         [](AvrPartInfo& p) { p.classic_fuses = F::Fstrt; }),
    part(kClassicTiny, {"ATtiny12", {0x1E, 0x90, 0x05}, 1024, 64},
         [](AvrPartInfo& p) { p.default_fuse_low = 0xD2; }),
    part(kClassicTiny, {"ATtiny15", {0x1E, 0x90, 0x06}, 1024, 64}, [](AvrPartInfo& p) {
        p.default_fuse_low = 0xDC;
        p.fuse_low_fixed_ones = 0x0C;
        p.flash_write_us = 4100;
        p.eeprom_write_us = 8200;
        p.eeprom_erase_us = 4100;
        p.chip_erase_us = 8200;
        p.default_clock_hz = 1600000;
    }),
    // Two fuse bytes, EESAVE and SPIEN in the low one.
    part(kNewerTiny, {"ATtiny13", {0x1E, 0x90, 0x07}, 1024, 64, 16}, [](AvrPartInfo& p) {
        p.has_extended_fuse = false;
        p.default_fuse_low = 0x6A;
        p.default_fuse_high = 0xFF;
        p.eesave_fuse = 0;
        p.eesave_mask = 0x40;
        p.spien_fuse = 0;
        p.spien_mask = 0x80;
        p.fuse_high_fixed_ones = 0xE0;
        p.fuse_ext_fixed_ones = 0x00;
        p.rstdisbl_mask = 0x01;
        p.dwen_mask = 0x08;
        p.calibration_bytes = 2;  // 9.6 MHz and 4.8 MHz
        p.default_clock_hz = 1200000;
    }),
    part(kNewerTiny, {"ATtiny2313", {0x1E, 0x91, 0x0A}, 2048, 128, 16}, [](AvrPartInfo& p) {
        p.default_fuse_low = 0x64;
        p.eesave_mask = 0x40;
        p.rstdisbl_mask = 0x01;
        p.dwen_mask = 0x80;
        p.calibration_bytes = 2;  // 8 MHz and 4 MHz
        p.chip_erase_us = 4000;
    }),
    part(kNewerTiny, {"ATtiny24", {0x1E, 0x91, 0x0B}, 2048, 128, 16}),
    part(kNewerTiny, {"ATtiny25", {0x1E, 0x91, 0x08}, 2048, 128, 16},
         [](AvrPartInfo& p) { p.clock_fuses = ClockFuses::TinyX5; }),
    part(kNewerTiny, {"ATtiny44", {0x1E, 0x92, 0x07}, 4096, 256, 32}),
    part(kNewerTiny, {"ATtiny45", {0x1E, 0x92, 0x06}, 4096, 256, 32},
         [](AvrPartInfo& p) { p.clock_fuses = ClockFuses::TinyX5; }),
    // The ATtiny4313's times are taken as the ATtiny2313A's.
    part(kNewerTiny, {"ATtiny4313", {0x1E, 0x92, 0x0D}, 4096, 256, 32}, [](AvrPartInfo& p) {
        p.default_fuse_low = 0x64;
        p.eesave_mask = 0x40;
        p.rstdisbl_mask = 0x01;
        p.dwen_mask = 0x80;
    }),
    part(kNewerTiny, {"ATtiny84", {0x1E, 0x93, 0x0C}, 8192, 512, 32}),
    part(kNewerTiny, {"ATtiny85", {0x1E, 0x93, 0x0B}, 8192, 512, 32},
         [](AvrPartInfo& p) { p.clock_fuses = ClockFuses::TinyX5; }),
    // The ATmega48 has no boot loader section, as the tinies.
    part(kNewerTiny, {"ATmega48", {0x1E, 0x92, 0x05}, 4096, 256, 32}, [](AvrPartInfo& p) {
        p.eeprom_write_us = 3600;
        p.clock_fuses = ClockFuses::MegaX8;
    }),
    part(kNewerTiny, {"ATmega48P", {0x1E, 0x92, 0x0A}, 4096, 256, 32}, [](AvrPartInfo& p) {
        p.eeprom_write_us = 3600;
        p.clock_fuses = ClockFuses::MegaX8;
    }),
    part(kOlderMega, {"ATmega8", {0x1E, 0x93, 0x07}, 8192, 512, 32}, [](AvrPartInfo& p) {
        p.default_fuse_high = 0xD9;
        p.rstdisbl_mask = 0x80;
        p.clock_fuses = ClockFuses::Mega8;
    }),
    part(kOlderMega, {"ATmega8515", {0x1E, 0x93, 0x06}, 8192, 512, 32},
         [](AvrPartInfo& p) { p.default_fuse_high = 0xD9; }),
    part(kMegaX8, {"ATmega88", {0x1E, 0x93, 0x0A}, 8192, 512, 32}),
    part(kMegaX8, {"ATmega88P", {0x1E, 0x93, 0x0F}, 8192, 512, 32}),
    part(kOlderMega, {"ATmega16", {0x1E, 0x94, 0x03}, 16384, 512, 64}),
    // The ATmega163 predates EESAVE and SPIEN as fuses; its page writes are slow.
    part(kOlderMega, {"ATmega163", {0x1E, 0x94, 0x02}, 16384, 512, 64}, [](AvrPartInfo& p) {
        p.default_fuse_low = 0xF2;
        p.default_fuse_high = 0xFF;
        p.eesave_fuse = -1;
        p.eesave_mask = 0;
        p.spien_fuse = -1;
        p.spien_mask = 0;
        p.fuse_low_fixed_ones = 0x30;
        p.fuse_high_fixed_ones = 0xF8;
        p.flash_write_us = 16000;
        p.eeprom_write_us = 4000;
        p.chip_erase_us = 32000;
    }),
    part(kMegaX8, {"ATmega168", {0x1E, 0x94, 0x06}, 16384, 512, 64}),
    part(kMegaX8, {"ATmega168P", {0x1E, 0x94, 0x0B}, 16384, 512, 64}),
    part(kMegaX4, {"ATmega164P", {0x1E, 0x94, 0x0A}, 16384, 512, 64}),
    part(kOlderMega, {"ATmega32", {0x1E, 0x95, 0x02}, 32768, 1024, 64}),
    part(kMegaX4, {"ATmega324P", {0x1E, 0x95, 0x08}, 32768, 1024, 64}),
    part(kMegaX8, {"ATmega328P", {0x1E, 0x95, 0x0F}, 32768, 1024, 64}, [](AvrPartInfo& p) {
        p.default_fuse_high = 0xD9;
        p.default_fuse_ext = 0xFF;
    }),
    // The ATmega328 is the ATmega328P without picoPower: the same memories and times.
    part(kMegaX8, {"ATmega328", {0x1E, 0x95, 0x14}, 32768, 1024, 64}, [](AvrPartInfo& p) {
        p.default_fuse_high = 0xD9;
        p.default_fuse_ext = 0xFF;
    }),
    // The ATmega328PB: the ATmega328P's memories and times under a signature
    // of its own; its fuses are taken as the ATmega328P's.
    part(kMegaX8, {"ATmega328PB", {0x1E, 0x95, 0x16}, 32768, 1024, 64}, [](AvrPartInfo& p) {
        p.default_fuse_high = 0xD9;
        p.default_fuse_ext = 0xFF;
    }),
    part(kMegaX4, {"ATmega32U4", {0x1E, 0x95, 0x87}, 32768, 1024, 64}, [](AvrPartInfo& p) {
        p.default_fuse_low = 0x5E;
        p.default_fuse_ext = 0xF3;
        p.fuse_ext_fixed_ones = 0xF0;
        p.eeprom_page_bytes = 4;
    }),
    part(kMegaX4, {"ATmega644", {0x1E, 0x96, 0x09}, 65536, 2048, 128}),
    part(kMegaX4, {"ATmega644P", {0x1E, 0x96, 0x0A}, 65536, 2048, 128}),
    part(kOlderMegaExtendedFuse, {"ATmega64", {0x1E, 0x96, 0x02}, 65536, 2048, 128}),
    part(kOlderMegaExtendedFuse, {"ATmega128", {0x1E, 0x97, 0x02}, 131072, 4096, 128}, [](AvrPartInfo& p) {
        p.flash_write_us = 5000;
        p.eeprom_write_us = 10000;
        p.chip_erase_us = 10000;
    }),
    part(kBigMega, {"ATmega1280", {0x1E, 0x97, 0x03}, 131072, 4096, 128}),
    part(kBigMega, {"ATmega1281", {0x1E, 0x97, 0x04}, 131072, 4096, 128}),
    part(kMegaX4, {"ATmega1284P", {0x1E, 0x97, 0x05}, 131072, 4096, 128}),
    part(kMegaX4, {"ATmega1284", {0x1E, 0x97, 0x06}, 131072, 4096, 128}),
    part(kBigMega, {"ATmega2560", {0x1E, 0x98, 0x01}, 262144, 4096, 128}),
    part(kBigMega, {"ATmega2561", {0x1E, 0x98, 0x02}, 262144, 4096, 128}),
    part(kOlderMegaExtendedFuse, {"ATmega162", {0x1E, 0x94, 0x04}, 16384, 512, 64}, [](AvrPartInfo& p) {
        p.default_fuse_low = 0x62;
        p.default_fuse_ext = 0xFF;
        p.fuse_ext_fixed_ones = 0xE1;
    }),
};

} // namespace

uint8_t factory_calibration(const AvrPartInfo& part, unsigned index)
{
    // Somewhere in the middle of the OSCCAL range, different for every part
    // and frequency, as a factory trim would leave it.
    const unsigned mix = part.signature[1] * 7u + part.signature[2] * 13u + (index & 3u) * 11u;
    return static_cast<uint8_t>(0x60 + mix % 0x40);
}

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
        if (equal_nocase(p.name, name))
            return &p;
    return nullptr;
}

} // namespace tavrik::sim
