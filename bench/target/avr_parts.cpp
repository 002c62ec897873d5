#include "bench/target/avr_parts.h"

#include "base/ascii_case.h"

namespace tavrik::sim {

namespace {

using L = LockReadFormat;
using F = ClassicFuses;

// Byte-write times of the classic parts depend on the supply voltage; the
// upper end of each range is used, as the slow case a programmer must survive.
// The first part of a classic part's EEPROM write is the byte's own erase
// (half the write time); the mega parts report no such phase.
constexpr AvrPartInfo kParts[] = {
    {.name = "AT90S1200", .signature = {0x1E, 0x90, 0x01},
     .flash_bytes = 1024, .eeprom_bytes = 64,
     .flash_write_us = 9000, .eeprom_write_us = 9000, .eeprom_erase_us = 4500,
     .chip_erase_us = 20000, .eeprom_poll_erasing = 0x00,
     .default_clock_hz = 4000000, .min_low_clocks = 1, .min_high_clocks = 4, .reset_after_erase = true},
    {.name = "AT90S2313", .signature = {0x1E, 0x91, 0x01},
     .flash_bytes = 2048, .eeprom_bytes = 128,
     .flash_write_us = 9000, .eeprom_write_us = 9000, .eeprom_erase_us = 4500,
     .chip_erase_us = 20000, .flash_poll = 0x7F, .eeprom_poll_erasing = 0x80, .eeprom_poll_writing = 0x7F,
     .default_clock_hz = 4000000, .reset_after_erase = true},
    {.name = "AT90S2323", .signature = {0x1E, 0x91, 0x02},
     .flash_bytes = 2048, .eeprom_bytes = 128, .lock_read = L::Classic12S,
     .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
     .chip_erase_us = 18000, .eeprom_poll_erasing = 0x00,
     .default_clock_hz = 4000000, .reset_after_erase = true},
    // The two RC-oscillator parts run at about 1 MHz from their internal clock.
    {.name = "AT90S2343", .signature = {0x1E, 0x91, 0x03},
     .flash_bytes = 2048, .eeprom_bytes = 128, .lock_read = L::Classic12S,
     .has_rcen = true,
     .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
     .chip_erase_us = 18000, .eeprom_poll_erasing = 0x00,
     .default_clock_hz = 1000000, .reset_after_erase = true},
    {.name = "ATtiny22", .signature = {0x1E, 0x91, 0x06},
     .flash_bytes = 2048, .eeprom_bytes = 128, .lock_read = L::Classic12S,
     .has_rcen = true,
     .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
     .chip_erase_us = 18000, .eeprom_poll_erasing = 0x00,
     .default_clock_hz = 1000000, .reset_after_erase = true},
    {.name = "AT90S4414", .signature = {0x1E, 0x92, 0x01},
     .flash_bytes = 4096, .eeprom_bytes = 256,
     .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
     .chip_erase_us = 20000, .flash_poll = 0x7F, .eeprom_poll_erasing = 0x80, .eeprom_poll_writing = 0x7F,
     .default_clock_hz = 4000000, .reset_after_erase = true},
    {.name = "AT90S4434", .signature = {0x1E, 0x92, 0x02},
     .flash_bytes = 4096, .eeprom_bytes = 256, .lock_read = L::Classic12S,
     .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
     .chip_erase_us = 20000, .eeprom_poll_erasing = 0x00,
     .default_clock_hz = 4000000, .reset_after_erase = true},
    {.name = "AT90S4433", .signature = {0x1E, 0x92, 0x03},
     .flash_bytes = 4096, .eeprom_bytes = 256, .lock_read = L::Tiny21,
     .classic_fuses = F::LowBits, .default_fuse_low = 0xDA,
     .spien_fuse = 0, .spien_mask = 0x20, .fuse_low_fixed_ones = 0xC0,
     .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
     .chip_erase_us = 20000, .eeprom_poll_erasing = 0x00,
     .default_clock_hz = 4000000, .reset_after_erase = true},
    {.name = "AT90S8515", .signature = {0x1E, 0x93, 0x01},
     .flash_bytes = 8192, .eeprom_bytes = 512,
     .flash_write_us = 9000, .eeprom_write_us = 9000, .eeprom_erase_us = 4500,
     .chip_erase_us = 20000, .flash_poll = 0x7F, .eeprom_poll_erasing = 0x80, .eeprom_poll_writing = 0x7F,
     .default_clock_hz = 4000000, .reset_after_erase = true},
    {.name = "AT90S8535", .signature = {0x1E, 0x93, 0x03},
     .flash_bytes = 8192, .eeprom_bytes = 512, .lock_read = L::Classic12S,
     .classic_fuses = F::Fstrt,
     .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
     .chip_erase_us = 20000, .eeprom_poll_erasing = 0x00,
     .default_clock_hz = 4000000, .reset_after_erase = true},
    {.name = "ATtiny12", .signature = {0x1E, 0x90, 0x05},
     .flash_bytes = 1024, .eeprom_bytes = 64, .lock_read = L::Tiny21,
     .classic_fuses = F::FuseByte, .default_fuse_low = 0xD2,
     .spien_fuse = 0, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 20000, .eeprom_write_us = 20000, .eeprom_erase_us = 10000,
     .chip_erase_us = 20000,
     .default_clock_hz = 1200000},
    {.name = "ATtiny15", .signature = {0x1E, 0x90, 0x06},
     .flash_bytes = 1024, .eeprom_bytes = 64, .lock_read = L::Tiny21,
     .classic_fuses = F::FuseByte, .default_fuse_low = 0xDC,
     .spien_fuse = 0, .spien_mask = 0x20, .fuse_low_fixed_ones = 0x0C, .calibration_bytes = 1,
     .flash_write_us = 4100, .eeprom_write_us = 8200, .eeprom_erase_us = 4100,
     .chip_erase_us = 8200,
     .default_clock_hz = 1600000},
    {.name = "ATtiny13", .signature = {0x1E, 0x90, 0x07},
     .flash_bytes = 1024, .eeprom_bytes = 64, .page_words = 16, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true,
     .default_fuse_low = 0x6A,
     .eesave_fuse = 0, .eesave_mask = 0x40, .spien_fuse = 0, .spien_mask = 0x80,
     .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 4000,
     .chip_erase_us = 9000,
     .default_clock_hz = 1200000},
    {.name = "ATtiny2313", .signature = {0x1E, 0x91, 0x0A},
     .flash_bytes = 2048, .eeprom_bytes = 128, .page_words = 16, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true, .has_extended_fuse = true,
     .default_fuse_low = 0x64, .default_fuse_high = 0xDF,
     .eesave_fuse = 1, .eesave_mask = 0x40,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 4000,
     .chip_erase_us = 4000,
     .default_clock_hz = 1000000},
    {.name = "ATmega48", .signature = {0x1E, 0x92, 0x05},
     .flash_bytes = 4096, .eeprom_bytes = 256, .page_words = 32, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true, .has_extended_fuse = true,
     .default_fuse_low = 0x62, .default_fuse_high = 0xDF,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 3600,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega48P", .signature = {0x1E, 0x92, 0x0A},
     .flash_bytes = 4096, .eeprom_bytes = 256, .page_words = 32, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true, .has_extended_fuse = true,
     .default_fuse_low = 0x62, .default_fuse_high = 0xDF,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 3600,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega8", .signature = {0x1E, 0x93, 0x07},
     .flash_bytes = 8192, .eeprom_bytes = 512, .page_words = 32, .lock_read = L::Mega,
     .mega_instructions = true,
     .default_fuse_low = 0xE1, .default_fuse_high = 0xD9,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 4,
     .flash_write_us = 4500, .eeprom_write_us = 9000,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega8515", .signature = {0x1E, 0x93, 0x06},
     .flash_bytes = 8192, .eeprom_bytes = 512, .page_words = 32, .lock_read = L::Mega,
     .mega_instructions = true,
     .default_fuse_low = 0xE1, .default_fuse_high = 0xD9,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 4,
     .flash_write_us = 4500, .eeprom_write_us = 9000,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega88", .signature = {0x1E, 0x93, 0x0A},
     .flash_bytes = 8192, .eeprom_bytes = 512, .page_words = 32, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true, .has_extended_fuse = true,
     .default_fuse_low = 0x62, .default_fuse_high = 0xDF, .default_fuse_ext = 0xF9,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 3600,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega88P", .signature = {0x1E, 0x93, 0x0F},
     .flash_bytes = 8192, .eeprom_bytes = 512, .page_words = 32, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true, .has_extended_fuse = true,
     .default_fuse_low = 0x62, .default_fuse_high = 0xDF, .default_fuse_ext = 0xF9,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 3600,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega16", .signature = {0x1E, 0x94, 0x03},
     .flash_bytes = 16384, .eeprom_bytes = 512, .page_words = 64, .lock_read = L::Mega,
     .mega_instructions = true,
     .default_fuse_low = 0xE1, .default_fuse_high = 0x99,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 4,
     .flash_write_us = 4500, .eeprom_write_us = 9000,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega163", .signature = {0x1E, 0x94, 0x02},
     .flash_bytes = 16384, .eeprom_bytes = 512, .page_words = 64, .lock_read = L::Mega,
     .mega_instructions = true,
     .default_fuse_low = 0xF2,
     .fuse_low_fixed_ones = 0x30, .fuse_high_fixed_ones = 0xF8, .calibration_bytes = 4,
     .flash_write_us = 16000, .eeprom_write_us = 4000,
     .chip_erase_us = 32000,
     .default_clock_hz = 1000000},
    {.name = "ATmega168", .signature = {0x1E, 0x94, 0x06},
     .flash_bytes = 16384, .eeprom_bytes = 512, .page_words = 64, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true, .has_extended_fuse = true,
     .default_fuse_low = 0x62, .default_fuse_high = 0xDF, .default_fuse_ext = 0xF9,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 3600,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega168P", .signature = {0x1E, 0x94, 0x0B},
     .flash_bytes = 16384, .eeprom_bytes = 512, .page_words = 64, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true, .has_extended_fuse = true,
     .default_fuse_low = 0x62, .default_fuse_high = 0xDF, .default_fuse_ext = 0xF9,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 3600,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega32", .signature = {0x1E, 0x95, 0x02},
     .flash_bytes = 32768, .eeprom_bytes = 1024, .page_words = 64, .lock_read = L::Mega,
     .mega_instructions = true,
     .default_fuse_low = 0xE1, .default_fuse_high = 0x99,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 4,
     .flash_write_us = 4500, .eeprom_write_us = 9000,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega328P", .signature = {0x1E, 0x95, 0x0F},
     .flash_bytes = 32768, .eeprom_bytes = 1024, .page_words = 64, .lock_read = L::Mega,
     .mega_instructions = true, .has_poll_instruction = true, .has_extended_fuse = true,
     .default_fuse_low = 0x62, .default_fuse_high = 0xD9,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 1,
     .flash_write_us = 4500, .eeprom_write_us = 3600,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega64", .signature = {0x1E, 0x96, 0x02},
     .flash_bytes = 65536, .eeprom_bytes = 2048, .page_words = 128, .lock_read = L::Mega,
     .mega_instructions = true, .has_extended_fuse = true,
     .default_fuse_low = 0xC1, .default_fuse_high = 0x99, .default_fuse_ext = 0xFD,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 4,
     .flash_write_us = 4500, .eeprom_write_us = 9000,
     .chip_erase_us = 9000,
     .default_clock_hz = 1000000},
    {.name = "ATmega128", .signature = {0x1E, 0x97, 0x02},
     .flash_bytes = 131072, .eeprom_bytes = 4096, .page_words = 128, .lock_read = L::Mega,
     .mega_instructions = true, .has_extended_fuse = true,
     .default_fuse_low = 0xC1, .default_fuse_high = 0x99, .default_fuse_ext = 0xFD,
     .eesave_fuse = 1, .eesave_mask = 0x08,
     .spien_fuse = 1, .spien_mask = 0x20, .calibration_bytes = 4,
     .flash_write_us = 5000, .eeprom_write_us = 10000,
     .chip_erase_us = 10000,
     .default_clock_hz = 1000000},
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
