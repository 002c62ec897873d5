// A programming file read once into the image of its kind, the kind told
// by its content (file_format.h): Intel HEX, S-records, or a raw binary when
// asked for. A file of another kind is an image with nothing in it and its
// refusal naming what the file looks like.
#pragma once

#include <string>

#include "imagefile/hex_image.h"

namespace tavrik {

// Opens `path` once; `binary` takes it as a raw image (a ".bin" name or the
// user's word).
HexImage read_image_file(const std::string& path, Memory memory, bool binary);

// What a tool chain's ELF file is turned into before this program reads it.
inline constexpr const char* kElfConversionHint =
    "Convert it first, e.g. avr-objcopy -O ihex -R .eeprom -R .fuse -R .lock -R .signature "
    "NAME.elf NAME.hex (and avr-objcopy -O ihex -j .eeprom --change-section-lma .eeprom=0 "
    "NAME.elf NAME.eep for its EEPROM).\n";

} // namespace tavrik
