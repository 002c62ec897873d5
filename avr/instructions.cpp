#include "avr/instructions.h"

namespace tavrik {

namespace {

// Word 1 = opcode plus the address high byte; word 2 = address low byte
// plus the data byte.
void memory_instruction(AvrState& s, uint32_t opcode, bool with_data, bool high_select = false)
{
    s.TxWord = opcode + static_cast<uint32_t>(s.WordAddress >> 8);
    if (high_select)
        s.TxWord |= OP_HIGH_BYTE_SELECT;
    exchange_word(s);
    s.TxWord = static_cast<uint32_t>(s.WordAddress) * 256u + (with_data ? s.DataByte : 0u);
    exchange_word(s);
}

} // namespace

void exchange_word(AvrState& s)
{
    for (int i = 0; i < 16; ++i)
        clock_bit(s, (s.TxWord & (0x8000u >> i)) != 0 ? 1 : 0);
}

int programming_enable(AvrState& s)
{
    s.TxWord = OP_PROGRAMMING_ENABLE;
    exchange_word(s);
    s.TxWord = ENABLE_FILL;
    exchange_word(s);
    s.EnableReply = static_cast<uint16_t>(s.RxShift & 0xFFFF);
    return static_cast<int>((s.RxShift >> 8) & 0xFF);
}

void chip_erase(AvrState& s)
{
    s.TxWord = OP_CHIP_ERASE;
    exchange_word(s);
    exchange_word(s);
    wait_ms(s, 40);
}

void read_program_low(AvrState& s) { memory_instruction(s, OP_READ_PROGRAM_LOW, false); }
void read_program_high(AvrState& s) { memory_instruction(s, OP_READ_PROGRAM_HIGH, false); }

void write_program_low(AvrState& s)
{
    memory_instruction(s, OP_WRITE_PROGRAM_LOW, true, s.HighByteFlag);
}

void write_program_high(AvrState& s)
{
    memory_instruction(s, OP_WRITE_PROGRAM_HIGH, true, s.HighByteFlag);
}
void read_eeprom(AvrState& s) { memory_instruction(s, OP_READ_EEPROM, false); }
void write_eeprom(AvrState& s) { memory_instruction(s, OP_WRITE_EEPROM, true); }

} // namespace tavrik
