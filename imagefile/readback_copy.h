// The chip's memories as Read saved them in a readback dump, written into
// files other tools read: the FLASH into the file named, in the format its
// name says, the EEPROM beside it (memory_writer.h); each file replaced
// whole or left as it was.
#pragma once

#include <string>

namespace tavrik {

// Reads the dump at `readback` once and writes the two files. Empty when
// both were written, else what went wrong.
std::string write_readback_copy(const std::string& readback, const std::string& output);
// The FLASH of the dump as Intel HEX into `text`. Empty when it was read,
// else what went wrong.
std::string readback_flash_hex(const std::string& readback, std::string& text);

} // namespace tavrik
