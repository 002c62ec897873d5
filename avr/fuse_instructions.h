// The fuse and lock byte instructions of the page-mode parts (megas and the
// newer tinies).
#pragma once

#include <cstdint>
#include <optional>

#include "portio/link.h"

namespace tavrik {

// The bytes they reach: the low, high and extended fuse, the lock byte.
enum class FuseCell : uint8_t { Low = 0, High = 1, Extended = 2, Lock = 3 };
inline constexpr unsigned kFuseCells = 4;

// Read: 50 00, 58 08, 50 08, 58 00, byte 4 of the reply; nothing when the
// reply's bytes 2 and 3 are not the echo of the instruction's first two.
std::optional<uint8_t> read_fuse_cell(LinkState& link, FuseCell cell);
// Write: AC A0, AC A8, AC A4, AC E0 with the value in byte 4, then the
// write time (4.5 ms, waited as 5).
void write_fuse_cell(LinkState& link, FuseCell cell, uint8_t value);

} // namespace tavrik
