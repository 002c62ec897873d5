// Which kind of file a programming file is, told by its content: Intel HEX
// records, Motorola S-records, an ELF file, a readback dump. A raw binary
// has no mark of its own and is taken only when asked for (its name ends in
// ".bin", or the user said so).
#pragma once

#include <string>
#include <string_view>

#include "imagefile/file_text.h"
#include "imagefile/hex_image.h"

namespace tavrik {

// The extensions a programming file's name may carry, any case: ".hex",
// ".eep", ".txt" (the readback dump), the S-record names ".srec", ".s19",
// ".s28", ".s37", ".mot", and ".bin" and ".elf". The length of the one that
// `rest` begins with, 0 for none.
std::size_t known_extension_length(std::string_view rest);
// The extensions for the open-file dialog: "*.hex;*.eep;...".
extern const char* const kProgrammableFilePatterns;

// The name ends in ".bin" (any case).
bool binary_by_name(const std::string& file_name);

// The kind of `file`; `binary` takes it as a raw image whatever it holds.
// An empty file counts as Intel HEX, which refuses it as before.
FileFormat recognise_format(const FileText& file, bool binary);

// "an ELF file", "text", ... for a refusal.
std::string format_description(FileFormat format, const FileText& file);

} // namespace tavrik
