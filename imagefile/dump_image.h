// A readback dump (Readback.txt) read into the two images it holds: its
// FLASH lines as the records hex.tmp is made of, and its EEPROM section as
// the records of an EEPROM image, each line checked against its heading.
#pragma once

#include <string>

#include "imagefile/hex_image.h"

namespace tavrik {

// The current file is a readback dump by its name: from the second
// character on it is "eadback.txt".
bool is_readback_dump(const std::string& file_name);
// A file of another name is a readback dump by its content: it begins with
// the dump's "FLASH-Memory:" heading (a renamed or copied dump).
bool holds_readback_dump(const FileText& file);
// Either; `binary` (the user's word that the file is a raw image) leaves
// only the name.
bool readback_dump(const std::string& file_name, const FileText& file, bool binary);

struct DumpImage {
    bool opened = false;
    bool not_regular = false;
    // One record of 16 bytes a line (type 00), ended by the end of the
    // records; empty with the refusal in flash_error ("Wrong input file!..."
    // or "Dump too long: ...") when the FLASH lines cannot be read.
    HexImage flash;
    std::string flash_error;
    // One record of 8 bytes a line, then an end record; read only when the
    // FLASH lines were. Empty with the refusal in eeprom_error otherwise.
    HexImage eeprom;
    std::string eeprom_error;
};

DumpImage read_dump_image(const FileText& file);
// Opens `path` once.
DumpImage read_dump_file(const std::string& path);

} // namespace tavrik
