#include "tavrik/tools/lock_instructions.h"

#include <cstdio>

#include "avr/instructions.h"

namespace tavrik {

namespace {

void show_word(AppState& s, const char* format, uint32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    show_activity_text(s, text);
}

// "out: %x" with the word about to be sent, then the 200 ms every one of
// these instructions waits before it starts.
void announce(AppState& s, uint32_t word)
{
    show_word(s, "out: %x\n", word);
    wait_ms(s, 200);
}

} // namespace

uint32_t read_lock_bits(AppState& s)
{
    announce(s, OP_READ_LOCK_BITS);
    const uint32_t reply = exchange_word_twice(s, OP_READ_LOCK_BITS);
    show_word(s, "in: %x\n", reply);
    wait_ms(s, 200);
    return reply;
}

void write_rcen_programmed(AppState& s)
{
    announce(s, OP_WRITE_RCEN_PROGRAMMED);
    const uint32_t first = exchange_word(s, OP_WRITE_RCEN_PROGRAMMED);
    wait_ms(s, 20);
    const uint32_t second = exchange_word(s, OP_WRITE_RCEN_PROGRAMMED);
    // Listed as one instruction, once its second word is answered.
    tell_instruction(s, OP_WRITE_RCEN_PROGRAMMED << 16 | OP_WRITE_RCEN_PROGRAMMED, first << 16 | second);
    wait_ms(s, 20);
}

void write_rcen_unprogrammed(AppState& s)
{
    announce(s, OP_WRITE_RCEN_UNPROGRAMMED);
    exchange_word_twice(s, OP_WRITE_RCEN_UNPROGRAMMED);
}

uint32_t exchange_word_twice(AppState& s, uint16_t word) { return exchange(s, uint32_t{word} << 16 | word); }

uint16_t lock_bits_word(bool lb1, bool lb2)
{
    uint16_t word = OP_WRITE_LOCK_BITS | 0xFF;
    if (lb1)
        word &= static_cast<uint16_t>(~0x02);
    if (lb2)
        word &= static_cast<uint16_t>(~0x04);
    return word;
}

bool rcen_available(const AppState& s)
{
    return s.PartFamily == 0x91 && (s.PartNumber == 3 || s.PartNumber == 6);
}

} // namespace tavrik
