// The readback dump Readback.txt of the whole FLASH and EEPROM.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runs/image_state.h"

namespace tavrik {

inline constexpr const char* kReadbackFile = "Readback.txt";

inline constexpr const char* kReadbackWriteErrorText =
    "Cannot write Readback.txt (disk full?); the previous Readback.txt is kept.\n";

// How the text begins that a Read of a locked page-mode part ends with.
inline constexpr const char* kLockedChipStart = "The chip is locked ";

inline constexpr const char* kUnreadable = "its FLASH and EEPROM cannot be read.";

// kLockedChipStart, the lock bits `lock` (58 00 answer) has programmed ("(lock
// bits LB1 and LB2 programmed): " or "(lock bit LB2 programmed): "), `reads`
// and a line break, `outcome` (a line), and that Erase all unlocks the chip.
std::string locked_chip_text(uint8_t lock, const char* reads, const char* outcome);
// For a page-mode part: reads its lock byte into `lock` (nothing when the
// chip did not echo the instruction) and tells whether LB1 and LB2 are both
// programmed, lock mode 3, in which the chip answers no read of its
// memories. Always false for the other parts, whose lock read differs.
bool locked_unreadable(ImageState& s, std::optional<uint8_t>& lock);

// 0 written, 1 with "Cannot open input file.\n" when the file cannot be
// created and kReadbackWriteErrorText when it cannot be written completely.
// A page-mode part whose lock bits read as LB1 and LB2 programmed is not
// read at all; one with LB2 alone that answered every read with 0xFF is not
// taken for a dump either: 2 (the chip is locked) with the kLockedChipStart
// text, the previous Readback.txt kept. kRunStopped when the user stopped
// the reading, the previous Readback.txt kept too.
int dump_readback(ImageState& s);

} // namespace tavrik
