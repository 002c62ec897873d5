// The simulated target's own catalogue of AVR parts: signatures, memory
// sizes, write modes, busy times and polling values as the datasheets give
// them. It is deliberately independent of the programmer's device list, so
// that the two can disagree the way real hardware and a wrong list do.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavrik::sim {

// How a part answers Read Lock bits (58 ...).
enum class LockReadFormat {
    None,        // AT90S1200, 2313, 4414, 8515: no such instruction
    Classic12S,  // byte 4 = 12Sx xxxR (LB1 bit 7, LB2 bit 6, SPIEN bit 5, RCEN bit 0)
    Tiny21,      // byte 4 = xxxx x21x (4433, ATtiny12)
    Mega,        // 58 00: lock byte, bits 0..5
};

struct AvrPartInfo {
    std::string_view name;
    uint8_t signature[3];
    uint32_t flash_bytes;
    uint32_t eeprom_bytes;
    uint16_t page_words;            // 0: byte-mode FLASH writes
    LockReadFormat lock_read;
    bool mega_instructions;         // fuse and AC E0 lock instructions, signature readable while locked
    bool has_rcen;                  // AT90S2343, ATtiny22
    bool has_poll_instruction;      // F0 00 xx xx
    bool has_extended_fuse;
    uint8_t default_fuse_low;
    uint8_t default_fuse_high;
    uint8_t default_fuse_ext;
    int8_t eesave_fuse;             // -1 none, 0 low fuse, 1 high fuse
    uint8_t eesave_mask;            // the EESAVE bit in that fuse (0 = programmed)
    uint32_t flash_write_us;        // per byte (byte mode) or per page
    uint32_t eeprom_write_us;
    uint32_t eeprom_erase_us;       // first part of an EEPROM write: the byte's own erase
    uint32_t chip_erase_us;
    uint8_t flash_poll;             // what the location being written reads while busy
    uint8_t eeprom_poll_erasing;    // ... during the EEPROM byte's erase
    uint8_t eeprom_poll_writing;    // ... during the rest of the EEPROM write
    uint32_t default_clock_hz;
    uint8_t min_low_clocks;         // SCK low must last more than this many target clocks
    uint8_t min_high_clocks;        // SCK high likewise; 0 in both: 2, or 3 from 12 MHz up
    bool reset_after_erase;         // classic parts need RESET and a new enable after Chip Erase

    bool page_mode() const { return page_words != 0; }
};

// Every part of the catalogue, in table order.
std::span<const AvrPartInfo> avr_parts();
// Case-insensitive lookup by name ("ATmega8", "AT90S2313"); null when unknown.
const AvrPartInfo* find_avr_part(std::string_view name);
// The names of every part, comma-separated, for messages.
std::string known_part_names();

} // namespace tavrik::sim
