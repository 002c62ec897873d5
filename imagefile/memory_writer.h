// A memory read from the chip as the file of the kind its name asks for:
// Intel HEX (16 data bytes a record, an extended linear address record at
// each 64 KB), Motorola S-records, or the raw bytes. HEX and S-records leave
// out the trailing bytes 0xFF (an erased rest); a binary keeps every byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrik {

enum class OutputFormat { IntelHex, SRecord, Binary };

// The kind a name asks for: ".hex" or ".eep" Intel HEX, ".srec", ".s19",
// ".s28", ".s37" or ".mot" S-records, ".bin" raw; none for another name.
std::optional<OutputFormat> output_format_of(const std::string& name);

// The file's content; lines end in '\n' (a text file stores CR LF).
// `name` chooses the S-records' address length: ".s19" 16 bits, ".s28" 24,
// ".s37" 32 (longer where the memory needs it), any other the least that
// holds the memory.
std::string memory_file_text(const std::vector<uint8_t>& memory, OutputFormat format, const std::string& name);

// Where the EEPROM goes beside `path`: x.hex -> x.eep, x.bin -> x.eep.bin,
// x.srec (or .s19, ...) -> x.eep.srec.
std::string eeprom_output_path(const std::string& path);

} // namespace tavrik
