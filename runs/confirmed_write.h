// Waiting for a written byte: the read-back poll, and the EEPROM byte write
// with its wait that every EEPROM writer uses (the write pass, its pre-erase,
// the bulk erase and the EEPROM data window).
#pragma once

#include <cstdint>
#include <functional>

#include "avr/avr_state.h"

namespace tavrik {

// Whether a written byte read back as written, and the last byte read.
struct ReadBack {
    bool confirmed = false;
    uint8_t last_read = 0;
};

// Reads the byte back with `read` until it equals `value`, for one to two
// seconds at most. Not confirmed at the limit, or at once when a read lacks
// the chip's echo.
// With `write`, a byte that has not read back after twice the slowest write
// time of any part is written again, and so on every such period: the chip
// was still busy when it came (a chip slower than its datasheet, the byte
// before it equal to a busy answer) and ignored it. A chip still busy with it
// ignores the repetition; one that is done writes the same byte once more.
// A handful of repetitions at most: a cell that takes none of them is dying,
// and the rest of the time is only read.
ReadBack poll_written_byte(AvrState& s, uint8_t value, const std::function<uint8_t()>& read,
                           const std::function<void()>& write = {});

// A value some part's EEPROM answers while a write to that byte runs (0x00,
// 0x7F, 0x80, 0xFF): a read-back of it cannot tell the end of the write.
bool eeprom_busy_value(uint8_t value);

// Writes `value` to the EEPROM byte `address` and waits until it reads
// back: for a busy value first the slowest write time of any part, then the
// poll.
ReadBack write_eeprom_confirmed(AvrState& s, int32_t address, uint8_t value);

} // namespace tavrik
