// The fuse bits of each page-mode part as avr-libc's device headers name
// them: generated at build time (cmake/fuse_tables.cmake), not typed by hand.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavrik::fuses {

// The fuse bytes, in the order of avr-libc's FUSE_MEMORY_SIZE.
enum FuseByteIndex : uint8_t { LowFuse = 0, HighFuse = 1, ExtendedFuse = 2 };
inline constexpr unsigned max_fuse_bytes = 3;

// One fuse bit: its datasheet name ("CKSEL0", "RSTDISBL"), its byte and its
// bit there. A fuse bit is programmed when it reads 0.
struct FuseBit {
    std::string_view name;
    uint8_t byte;
    uint8_t bit;
    uint8_t mask() const { return static_cast<uint8_t>(1u << bit); }
};

struct PartFuses {
    std::string_view part;          // as the device list names it
    std::string_view header;        // avr-libc's header it was read from
    // The part whose header that is, for a part avr-libc has no header for
    // (the same fuse bits in the same places); empty for the part's own.
    std::string_view named_as;
    uint32_t flash_bytes;           // avr-libc's FLASHEND + 1
    uint8_t byte_count;             // FUSE_MEMORY_SIZE: 2 (low, high) or 3
    // avr-libc's LFUSE_DEFAULT, HFUSE_DEFAULT, EFUSE_DEFAULT; 0xFF for a byte
    // the part lacks. datasheet_defaults() corrects the ones avr-libc has wrong.
    uint8_t defaults[max_fuse_bytes];
    std::span<const FuseBit> bits;
};

// Every generated part, in device list order.
std::span<const PartFuses> part_fuse_tables();
// Case-insensitive lookup by part name, or by the name of a device line that
// names several parts ("ATmega8/8A": the first); null when the part has no table.
const PartFuses* find_part_fuses(std::string_view part);
// The bits of `byte` the part has (1 = present); 0 for a byte it lacks.
uint8_t present_bits(const PartFuses& part, unsigned byte);
// The fuse bytes as the part is shipped, as the datasheet gives them (and
// serial reads show them): avr-libc's defaults but where those are wrong.
std::array<uint8_t, max_fuse_bytes> datasheet_defaults(const PartFuses& part);
// The bit of that name, or null.
const FuseBit* find_bit(const PartFuses& part, std::string_view name);

} // namespace tavrik::fuses
