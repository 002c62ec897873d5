/*
 * Reads and writes single fuse and lock bytes; the first word comes from tables indexed by
 * FuseCell, so their order must match the enum.
 */
#include "avr/fuse_instructions.h"

#include "avr/instructions.h"

namespace tavrik {
namespace {

constexpr uint16_t kReadWords[kFuseCells] = {0x5000, 0x5808, 0x5008, 0x5800};
constexpr uint16_t kWriteWords[kFuseCells] = {0xACA0, 0xACA8, 0xACA4, 0xACE0};
constexpr uint32_t kFuseWriteMs = 5;

} // namespace

std::optional<uint8_t> read_fuse_cell(LinkState& link, FuseCell cell)
{
    const uint16_t word = kReadWords[static_cast<unsigned>(cell)];
    const uint32_t reply = exchange(link, uint32_t{word} << 16);
    // For High, a reply of xx 58 08 D9 leaves 5808 to compare and yields D9.
    if (((reply >> 8) & 0xFFFF) != word)
        return std::nullopt;
    return static_cast<uint8_t>(reply & 0xFF);
}

void write_fuse_cell(LinkState& link, FuseCell cell, uint8_t value)
{
    exchange(link, uint32_t{kWriteWords[static_cast<unsigned>(cell)]} << 16 | value);
    wait_ms(link, kFuseWriteMs);
}

} // namespace tavrik
