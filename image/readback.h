// The readback dump Readback.txt of the whole FLASH and EEPROM.
#pragma once

#include "image/image_state.h"

namespace tavrik {

inline constexpr const char* kReadbackFile = "Readback.txt";

inline constexpr const char* kReadbackWriteErrorText =
    "Cannot write Readback.txt (disk full?); the previous Readback.txt is kept.\n";

// How the text begins that a Read of a locked page-mode part ends with.
inline constexpr const char* kLockedChipStart = "The chip is locked ";

// 0 written, 1 with "Cannot open input file.\n" when the file cannot be
// created and kReadbackWriteErrorText when it cannot be written completely.
// A page-mode part whose lock bits read as LB1 and LB2 programmed is not
// read at all; one with LB2 alone that answered every read with 0xFF is not
// taken for a dump either: 1 with the kLockedChipStart text, the previous
// Readback.txt kept.
int dump_readback(ImageState& s);

} // namespace tavrik
