// The text of a readback dump as Read writes it, piece by piece while the
// chip is read: "FLASH-Memory:", lines of eight words of four digits (high
// byte first), each headed by its first word address, then "EEPROM-Memory:"
// and lines of eight bytes; the last line has no line end.
#pragma once

#include <cstdint>
#include <string>

namespace tavrik {

inline constexpr const char* kDumpFlashHeading = "FLASH-Memory:\n";
inline constexpr const char* kDumpEepromHeading = "\n\n\nEEPROM-Memory:\n";

// The text of FLASH word `index`; every eighth begins a line with its address.
std::string dump_word_text(int32_t index, uint8_t high, uint8_t low);
// The text of EEPROM byte `index`, its lines begun the same way.
std::string dump_byte_text(int32_t index, uint8_t value);

} // namespace tavrik
