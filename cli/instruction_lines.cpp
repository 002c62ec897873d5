/*
 * Writes each instruction and its answer on one line, four hex bytes each with the highest byte
 * first.
 */
#include "cli/instruction_lines.h"

#include <cstdio>

namespace tavrik::cli {

namespace {

void put_bytes(char* text, std::size_t size, uint32_t word)
{
    std::snprintf(text, size, "%02X %02X %02X %02X", unsigned{word >> 24}, unsigned{(word >> 16) & 0xFF},
                  unsigned{(word >> 8) & 0xFF}, unsigned{word & 0xFF});
}

} // namespace

void InstructionLines::instruction(uint32_t sent, uint32_t received)
{
    // Four bytes with their blanks take 11 characters and the closing zero one more, so 16 is
    // enough.
    char s[16], r[16];
    put_bytes(s, sizeof s, sent);
    put_bytes(r, sizeof r, received);
    out_ << "  sent " << s << "  received " << r << '\n';
}

} // namespace tavrik::cli
