#include "image/confirmed_write.h"

#include "avr/instructions.h"

namespace tavrik {

namespace {

// The slowest EEPROM byte write of the supported parts: the classic parts
// and the ATtiny12 at a low supply voltage take up to 20 ms.
constexpr uint32_t kSlowestEepromWriteMs = 20;
// A write not read back after this long was not taken (see poll_written_byte).
constexpr uint32_t kRewriteAfterMs = 2 * kSlowestEepromWriteMs;

} // namespace

bool poll_written_byte(AvrState& s, void (*read)(AvrState&), void (*write)(AvrState&))
{
    // Whole seconds: the limit at the noted second + 2 lies one to two seconds ahead.
    Clock& clock = *s.platform->clock;
    const int64_t limit = clock.monotonic_seconds() + 2;
    uint32_t written_at = clock.tick_count();
    for (;;) {
        read(s);
        // A byte read from a chip that did not answer confirms nothing.
        if (!reads_echoed(s))
            return false;
        if (reply_byte(s) == s.DataByte)
            return true;
        if (clock.monotonic_seconds() >= limit) {
            if (!write)
                return false;
            // The last repetition may still run: the byte read when it is
            // done is what the cell took.
            wait_ms(s, kRewriteAfterMs);
            read(s);
            return reads_echoed(s) && reply_byte(s) == s.DataByte;
        }
        if (write && clock.tick_count() - written_at >= kRewriteAfterMs) {
            write(s);
            written_at = clock.tick_count();
        }
    }
}

bool eeprom_busy_value(uint8_t value)
{
    // 0x80 and 0x7F: AT90S2313, 4414 and 8515 (erasing, then writing);
    // 0x00 and 0xFF: the other classic parts; 0xFF: ATtiny12, ATtiny15 and
    // every page-mode part.
    return value == 0x00 || value == 0x7F || value == 0x80 || value == 0xFF;
}

bool write_eeprom_confirmed(AvrState& s)
{
    write_eeprom(s);
    // A byte equal to the busy answer would read back right while the chip
    // is still busy, and the next write would be lost: wait the full time.
    if (eeprom_busy_value(s.DataByte))
        wait_ms(s, kSlowestEepromWriteMs);
    return poll_written_byte(s, read_eeprom, write_eeprom);
}

} // namespace tavrik
