// Intel HEX text made from bytes, for test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik::test {

// One record ":NNAAAATT...CC" with its line break.
std::string hex_record(uint16_t address, uint8_t type, const std::vector<uint8_t>& data);
// Data records of up to 16 bytes from `address` on, and an end record unless `with_end` is false.
std::string hex_image(uint16_t address, const std::vector<uint8_t>& data, bool with_end = true);

// `n` bytes seed, seed + 7, seed + 14, ... (modulo 256): content for fixtures.
std::vector<uint8_t> byte_pattern(std::size_t n, uint8_t seed);

// The bytes of an Intel HEX text's data records, by address, for comparing
// with what a chip holds (independent of the program's own reader).
std::vector<std::pair<uint16_t, uint8_t>> hex_bytes(const std::string& text);

} // namespace tavrik::test
