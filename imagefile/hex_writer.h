// Intel HEX text of an image: one record a line, with its checksum.
#pragma once

#include <string>

#include "imagefile/hex_image.h"

namespace tavrik {

// ":10AAAA00" + the data bytes + checksum, and a line end.
std::string hex_record_text(const HexRecord& record);
// Every record, then ":00000001FF" when the image's records end with an end
// record (hex.tmp, made of a dump's FLASH lines, has none). Records of an
// image without address records that lie beyond 64 KB follow an extended
// linear address record of their upper 16 bits.
std::string hex_text(const HexImage& image);

} // namespace tavrik
