#include "avr/instructions.h"

#include <cstdio>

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

// A chip in programming mode answers bytes 1 and 2 of an instruction in
// bytes 2 and 3 of its reply; the first read that comes back otherwise is
// kept for the command to report. A chip that gave a listed signature
// without echoing Programming Enable (the AT90S1200's echo is not
// documented) is taken as it answers, as before: its reads are not checked.
void read_instruction(AvrState& s, uint32_t opcode)
{
    const uint32_t first_word = (opcode + static_cast<uint32_t>(s.WordAddress >> 8)) & 0xFFFF;
    memory_instruction(s, opcode, false);
    const bool checked = s.EchoReceived || !s.DeviceFound;
    if (checked && ((s.RxShift >> 8) & 0xFFFF) != first_word && s.UnechoedReadWord == 0) {
        s.UnechoedReadWord = static_cast<uint16_t>(first_word);
        s.UnechoedReadAddress = s.WordAddress;
    }
}

} // namespace

std::string unechoed_read_text(const AvrState& s)
{
    const bool eeprom = (s.UnechoedReadWord & 0xFF00) == OP_READ_EEPROM;
    char text[200];
    std::snprintf(text, sizeof text,
                  "No answer from the chip at %s Adr: %04X\n\n"
                  "The chip did not echo the read instruction: it is not connected, MISO is not "
                  "wired, or the link is out of step.\n",
                  eeprom ? "EEPROM" : "FLASH", static_cast<unsigned>(s.UnechoedReadAddress));
    return text;
}

bool set_unanswered_text(AvrState& s)
{
    if (reads_echoed(s))
        return false;
    s.ErrorText = unechoed_read_text(s);
    return true;
}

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

std::optional<uint8_t> read_lock_byte(AvrState& s)
{
    s.TxWord = OP_READ_LOCK_BITS;
    exchange_word(s);
    s.TxWord = 0;
    exchange_word(s);
    if (((s.RxShift >> 8) & 0xFFFF) != OP_READ_LOCK_BITS)
        return std::nullopt;
    return reply_byte(s);
}

void read_program_low(AvrState& s) { read_instruction(s, OP_READ_PROGRAM_LOW); }
void read_program_high(AvrState& s) { read_instruction(s, OP_READ_PROGRAM_HIGH); }

void write_program_low(AvrState& s)
{
    memory_instruction(s, OP_WRITE_PROGRAM_LOW, true, s.HighByteFlag);
}

void write_program_high(AvrState& s)
{
    memory_instruction(s, OP_WRITE_PROGRAM_HIGH, true, s.HighByteFlag);
}
void read_eeprom(AvrState& s) { read_instruction(s, OP_READ_EEPROM); }
void write_eeprom(AvrState& s) { memory_instruction(s, OP_WRITE_EEPROM, true); }

} // namespace tavrik
