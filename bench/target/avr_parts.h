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

// The fuse instructions of the parts older than the megas.
enum class ClassicFuses : uint8_t {
    None,
    FuseByte,   // ATtiny12, ATtiny15: read 50 xx xx, write AC 101x xxxx xx with the byte in byte 4
    LowBits,    // AT90S4433: read 50 (bits 5..0), write AC 101b bbbb: bits 4..0 in byte 2
    Fstrt,      // AT90S8535: FSTRT is bit 0 of the 58 answer, written with AC 1011 111F
};

// Which datasheet table the part's CKSEL bits follow, for the clock its low
// fuse gives it (None: the bench does not model them; the chip runs at its
// default clock whatever they are).
enum class ClockFuses : uint8_t {
    None,
    TinyX5,   // ATtiny25/45/85, with CKDIV8
    MegaX8,   // ATmega48/88/168/328, with CKDIV8
    Mega8,    // ATmega8, no CKDIV8
};

// One part of the catalogue. The catalogue writes each part as its family's
// values with the part's own identity and deviations; a field no family sets
// has the value given here.
struct AvrPartInfo {
    std::string_view name{};
    uint8_t signature[3] = {};
    uint32_t flash_bytes = 0;
    uint32_t eeprom_bytes = 0;
    uint16_t page_words = 0;        // 0: byte-mode FLASH writes
    // Load and Write EEPROM Memory Page (C1, C2): the EEPROM page's bytes, 0
    // on the parts without them.
    uint8_t eeprom_page_bytes = 0;
    LockReadFormat lock_read = LockReadFormat::None;
    bool mega_instructions = false; // fuse and AC E0 lock instructions, signature readable while locked
    bool has_rcen = false;          // AT90S2343, ATtiny22
    bool has_poll_instruction = false;  // F0 00 xx xx
    bool has_extended_fuse = false;
    ClassicFuses classic_fuses = ClassicFuses::None;
    // The fuse bytes as shipped (on the classic parts with one fuse byte: that
    // byte in default_fuse_low).
    uint8_t default_fuse_low = 0xFF;
    uint8_t default_fuse_high = 0xFF;
    uint8_t default_fuse_ext = 0xFF;
    int8_t eesave_fuse = -1;        // -1 none, 0 low fuse, 1 high fuse
    uint8_t eesave_mask = 0;        // the EESAVE bit in that fuse (0 = programmed)
    // SPIEN, which serial programming cannot unprogram: -1 none, 0 low fuse, 1 high fuse.
    int8_t spien_fuse = -1;
    uint8_t spien_mask = 0;
    // RSTDISBL and DWEN in the high fuse (0: the part has none): programmed
    // at a power-up or RESET release, RESET is no longer RESET and serial
    // programming is over.
    uint8_t rstdisbl_mask = 0;
    uint8_t dwen_mask = 0;
    // Fuse bits the part does not have: they always read 1 and ignore writes.
    uint8_t fuse_low_fixed_ones = 0;
    uint8_t fuse_high_fixed_ones = 0;
    uint8_t fuse_ext_fixed_ones = 0;
    // The bits of the mega lock byte the part has (0 = programmed): LB1 and
    // LB2 (bits 0, 1) everywhere, the boot lock bits BLB01..BLB12 (bits 2..5)
    // only on parts with a boot loader section. The others always read 1.
    uint8_t lock_bits_present = 0x3F;
    // Calibration bytes of the internal RC oscillator (38 00 b 00): 0, 1, 2 on
    // the ATtiny13 and ATtiny2313, or 4 on the megas with several oscillator
    // frequencies.
    uint8_t calibration_bytes = 0;
    uint32_t flash_write_us = 0;    // per byte (byte mode) or per page
    uint32_t eeprom_write_us = 0;
    uint32_t eeprom_erase_us = 0;   // first part of an EEPROM write: the byte's own erase
    uint32_t chip_erase_us = 0;
    uint32_t fuse_write_us = 4500;  // fuse and lock writes of the megas and newer tinies
    uint8_t flash_poll = 0xFF;      // what the location being written reads while busy
    uint8_t eeprom_poll_erasing = 0xFF;  // ... during the EEPROM byte's erase
    uint8_t eeprom_poll_writing = 0xFF;  // ... during the rest of the EEPROM write
    uint32_t default_clock_hz = 0;
    ClockFuses clock_fuses = ClockFuses::None;
    uint8_t min_low_clocks = 0;     // SCK low must last more than this many target clocks
    uint8_t min_high_clocks = 0;    // SCK high likewise; 0 in both: 2, or 3 from 12 MHz up
    bool reset_after_erase = false; // classic parts need RESET and a new enable after Chip Erase

    bool page_mode() const { return page_words != 0; }
};

// The factory value of calibration byte `index` (0..3): a plausible OSCCAL
// value of its own for each part and frequency, never 0x00 or 0xFF.
uint8_t factory_calibration(const AvrPartInfo& part, unsigned index);

// Every part of the catalogue, in table order.
std::span<const AvrPartInfo> avr_parts();
// Case-insensitive lookup by name ("ATmega8", "AT90S2313"); null when unknown.
const AvrPartInfo* find_avr_part(std::string_view name);
// The names of every part, comma-separated, for messages.
std::string known_part_names();

} // namespace tavrik::sim
