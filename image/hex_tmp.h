// The normalised image file hex.tmp made from the FLASH section of a dump.
#pragma once

#include <string>

#include "image/image_state.h"

namespace tavrik {

inline constexpr const char* kHexTmpFile = "hex.tmp";
inline constexpr const char* kHexTmpWriteErrorText = "Cannot write hex.tmp (disk full?).\n";

// The current file is a readback dump: its name from the second character on is "eadback.txt".
bool is_readback_dump(const std::string& file_name);
// 0 written, 1 failed with ErrorText.
int convert_dump_to_hex(ImageState& s);

} // namespace tavrik
