// The write, erase and busy facts of the datasheets that fast timing waits
// by, found from the signature the chip gave: the longest time each write
// may take, and whether the part answers Poll RDY/BSY (F0).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "avr/avr_state.h"

namespace tavrik {

struct DatasheetTiming {
    uint32_t flash_us;   // a FLASH page, or a byte on the byte-mode parts
    uint32_t eeprom_us;  // an EEPROM byte
    uint32_t erase_us;   // Chip Erase
    bool poll_ready;     // answers F0 00 00 00 with bit 0 set while busy
};

// Nothing for a signature the table does not know: such a chip gets the
// classic fixed waits also in fast timing.
std::optional<DatasheetTiming> datasheet_timing(uint8_t vendor, uint8_t family, uint8_t number);
// The same for the chip of the connection, when fast timing is on.
std::optional<DatasheetTiming> fast_timing_of(const AvrState& s);

// F0 00 00 00: true while the chip is busy with a write or an erase.
bool poll_busy(LinkState& link);

// Fast timing's wait for a write or erase just started: Poll RDY/BSY where
// the part has it, else `done` (the data polling: the written byte read
// back) where the written value can tell, each for at most `limit_us` (the
// datasheet time); with neither, the full `limit_us`. True when the chip
// said it is done or the full time passed; false when it was still busy at
// the limit: the caller then waits as the classic timing does.
bool wait_written(AvrState& s, const DatasheetTiming& t, uint32_t limit_us,
                  const std::function<bool()>& done);

} // namespace tavrik
