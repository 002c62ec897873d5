// An AVR ELF file read into the images the runs write: its FLASH sections as
// the records of a HEX file, its .eeprom section as those of a .eep
// companion, and the bytes of .fuse, .lock and .signature.
#pragma once

#include "imagefile/file_text.h"
#include "imagefile/image_file.h"

namespace tavrik {

ProgramFile read_elf_program(const FileText& file, Memory memory);
// Whether this build reads ELF files (the Windows build does without libelf),
// for the texts that name the kinds of file a program takes.
bool elf_files_readable();

} // namespace tavrik
