// The readback dump Readback.txt of the whole FLASH and EEPROM.
#pragma once

#include "image/image_state.h"

namespace tavrik {

inline constexpr const char* kReadbackFile = "Readback.txt";

inline constexpr const char* kReadbackWriteErrorText =
    "Cannot write Readback.txt (disk full?); the previous Readback.txt is kept.\n";

// 0 written, 1 with "Cannot open input file.\n" when the file cannot be
// created and kReadbackWriteErrorText when it cannot be written completely.
int dump_readback(ImageState& s);

} // namespace tavrik
