// The readback dump Readback.txt of the whole FLASH and EEPROM.
#pragma once

#include "image/image_state.h"

namespace tavrik {

inline constexpr const char* kReadbackFile = "Readback.txt";

// 0 written, 1 with "Cannot open input file.\n" when the file cannot be created.
int dump_readback(ImageState& s);

} // namespace tavrik
