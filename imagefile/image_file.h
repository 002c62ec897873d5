// A programming file read once into the image of its kind, the kind told
// by its content (file_format.h): Intel HEX, S-records, or a raw binary when
// asked for. A file of another kind is an image with nothing in it and its
// refusal naming what the file looks like.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imagefile/file_text.h"
#include "imagefile/hex_image.h"

namespace tavrik {

// A programming file read once: the image of the memory it is for and, of
// an ELF file, what else it gives.
struct ProgramFile {
    HexImage image;
    bool elf = false;
    // The .eeprom section as the records of a .eep companion (opened only
    // when the file has one).
    HexImage elf_eeprom;
    std::vector<uint8_t> fuses;      // low, high, extended, as far as .fuse gives them
    std::vector<uint8_t> lock;       // the .lock byte, if any
    std::vector<uint8_t> signature;  // .signature as avr-libc places it: part, family, vendor
};

// Opens `path` once; `binary` takes it as a raw image (a ".bin" name or the
// user's word).
ProgramFile read_program_file(const std::string& path, Memory memory, bool binary);
// The same of a file already read.
ProgramFile read_program_text(const FileText& file, Memory memory, bool binary);
HexImage read_image_file(const std::string& path, Memory memory, bool binary);

// What a tool chain's ELF file is turned into before this program reads it.
inline constexpr const char* kElfConversionHint =
    "Convert it first, e.g. avr-objcopy -O ihex -R .eeprom -R .fuse -R .lock -R .signature "
    "NAME.elf NAME.hex (and avr-objcopy -O ihex -j .eeprom --change-section-lma .eeprom=0 "
    "NAME.elf NAME.eep for its EEPROM).\n";

} // namespace tavrik
