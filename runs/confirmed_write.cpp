#include "runs/confirmed_write.h"

#include "avr/datasheet_timing.h"
#include "avr/instructions.h"

namespace tavrik {

namespace {

// The slowest EEPROM byte write of the supported parts: the classic parts
// and the ATtiny12 at a low supply voltage take up to 20 ms.
constexpr uint32_t kSlowestEepromWriteMs = 20;
// A write not read back after this long was not taken (see poll_written_byte).
constexpr uint32_t kRewriteAfterMs = 2 * kSlowestEepromWriteMs;
// A cell that has not taken its byte after this many repetitions is dying:
// every further write only wears it, so the poll goes on reading alone.
constexpr int kMostRewrites = 4;

} // namespace

ReadBack poll_written_byte(AvrState& s, uint8_t value, const std::function<uint8_t()>& read,
                           const std::function<void()>& write)
{
    // Whole seconds: the limit at the noted second + 2 lies one to two seconds ahead.
    Clock& clock = *s.platform->clock;
    const int64_t limit = clock.monotonic_seconds() + 2;
    uint32_t written_at = clock.tick_count();
    int rewrites = 0;
    for (;;) {
        const uint8_t read_back = read();
        // A byte read from a chip that did not answer confirms nothing.
        if (!reads_echoed(s))
            return {false, read_back};
        if (read_back == value)
            return {true, read_back};
        if (clock.monotonic_seconds() >= limit) {
            if (rewrites == 0)
                return {false, read_back};
            // The last repetition may still run: the byte read when it is
            // done is what the cell took.
            wait_ms(s, kRewriteAfterMs);
            const uint8_t last = read();
            return {reads_echoed(s) && last == value, last};
        }
        if (write && rewrites < kMostRewrites && clock.tick_count() - written_at >= kRewriteAfterMs) {
            write();
            ++rewrites;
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

ReadBack write_eeprom_confirmed(AvrState& s, int32_t address, uint8_t value)
{
    write_eeprom(s, address, value);
    // A byte equal to the busy answer would read back right while the chip
    // is still busy, and the next write would be lost: wait the full time,
    // unless fast timing can ask the chip (Poll RDY/BSY).
    const std::optional<DatasheetTiming> fast = fast_timing_of(s);
    const bool polled = fast && fast->poll_ready && wait_written(s, *fast, fast->eeprom_us, nullptr);
    if (eeprom_busy_value(value) && !polled)
        wait_ms(s, kSlowestEepromWriteMs);
    return poll_written_byte(
        s, value, [&] { return read_eeprom(s, address); }, [&] { write_eeprom(s, address, value); });
}

} // namespace tavrik
