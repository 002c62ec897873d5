// read --output FILE: the chip's FLASH, as Read saved it in Readback.txt,
// written into FILE in the format its name says, and the EEPROM into the
// file beside it; each file replaced whole or left as it was.
#pragma once

#include <ostream>
#include <string>

namespace tavrik::cli {

// Reads the dump at `readback` once and writes the two files; false (said
// on `err`) when either cannot be written. `output` "-": the FLASH alone, as
// Intel HEX, on `data` (standard output).
bool write_read_output(const std::string& readback, const std::string& output, std::ostream& data,
                       std::ostream& err);

} // namespace tavrik::cli
