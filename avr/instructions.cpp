#include "avr/instructions.h"

#include <cstdio>

#include "avr/datasheet_timing.h"

namespace tavrik {

void tell_instruction(LinkState& link, uint32_t sent, uint32_t reply)
{
    if (link.instruction_watcher)
        link.instruction_watcher->instruction(sent, reply);
}

namespace {

uint32_t told(LinkState& link, uint32_t sent, uint32_t reply)
{
    tell_instruction(link, sent, reply);
    return reply;
}

// Word 1 = opcode plus the address high byte; word 2 = address low byte
// plus the data byte. Returns the 32-bit reply.
uint32_t memory_instruction(LinkState& link, uint32_t opcode, int32_t address, uint8_t data,
                            bool high_select = false)
{
    uint32_t first = opcode + (static_cast<uint32_t>(address >> 8) & 0xFF);
    if (high_select)
        first |= OP_HIGH_BYTE_SELECT;
    const uint32_t second = (static_cast<uint32_t>(address) * 256u + data) & 0xFFFF;
    const uint32_t reply = exchange_word(link, first);
    return told(link, first << 16 | second, reply << 16 | exchange_word(link, second));
}

// A chip in programming mode answers bytes 1 and 2 of an instruction in
// bytes 2 and 3 of its reply; the first read that comes back otherwise is
// kept for the command to report. A chip that gave a listed signature
// without echoing Programming Enable (the AT90S1200's echo is not
// documented) is taken as it answers, as before: its reads are not checked.
uint8_t read_instruction(AvrState& s, uint32_t opcode, int32_t address)
{
    const uint32_t first_word = opcode + (static_cast<uint32_t>(address >> 8) & 0xFF);
    const uint32_t reply = memory_instruction(s, opcode, address, 0);
    const bool checked = s.EchoReceived || !s.DeviceFound;
    if (checked && ((reply >> 8) & 0xFFFF) != first_word && s.UnechoedReadWord == 0) {
        s.UnechoedReadWord = static_cast<uint16_t>(first_word);
        s.UnechoedReadAddress = address;
    }
    return static_cast<uint8_t>(reply & 0xFF);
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

uint16_t exchange_word(LinkState& link, uint32_t word)
{
    uint16_t reply = 0;
    for (int i = 0; i < 16; ++i)
        reply = static_cast<uint16_t>(reply << 1 | clock_bit(link, (word & (0x8000u >> i)) != 0 ? 1 : 0));
    end_bits(link);
    return reply;
}

uint32_t exchange(LinkState& link, uint32_t instruction)
{
    const uint32_t reply = exchange_word(link, instruction >> 16);
    return told(link, instruction, reply << 16 | exchange_word(link, instruction & 0xFFFF));
}

uint8_t programming_enable(LinkState& link)
{
    return static_cast<uint8_t>(exchange(link, OP_PROGRAMMING_ENABLE << 16 | ENABLE_FILL) >> 8);
}

void chip_erase(AvrState& s)
{
    ++s.ChipErases;
    exchange(s, OP_CHIP_ERASE << 16 | OP_CHIP_ERASE);
    const std::optional<DatasheetTiming> fast = fast_timing_of(s);
    // The erase reads 0xFF at every address while it runs: only Poll
    // RDY/BSY or the datasheet's time tell its end.
    if (!fast || !wait_written(s, *fast, fast->erase_us, nullptr))
        wait_ms(s, 40);
}

uint8_t read_signature_byte(LinkState& link, uint32_t index)
{
    return static_cast<uint8_t>(exchange(link, OP_READ_SIGNATURE << 16 | index * 256) & 0xFF);
}

std::optional<uint8_t> read_lock_byte(LinkState& link)
{
    const uint32_t reply = exchange(link, OP_READ_LOCK_BITS << 16);
    if (((reply >> 8) & 0xFFFF) != OP_READ_LOCK_BITS)
        return std::nullopt;
    return static_cast<uint8_t>(reply & 0xFF);
}

void load_extended_address(LinkState& link, uint8_t block)
{
    exchange(link, OP_LOAD_EXTENDED_ADDRESS << 16 | static_cast<uint32_t>(block) << 8);
}

void select_flash_block(AvrState& s, int32_t word_address)
{
    if (s.FlashWords <= kWordsPerFlashBlock)
        return;
    const int32_t block = word_address / kWordsPerFlashBlock;
    if (block == s.LoadedFlashBlock)
        return;
    load_extended_address(s, static_cast<uint8_t>(block));
    s.LoadedFlashBlock = block;
}

uint8_t read_flash(AvrState& s, int32_t word_address, bool high)
{
    select_flash_block(s, word_address);
    return read_instruction(s, high ? OP_READ_PROGRAM_HIGH : OP_READ_PROGRAM_LOW, word_address);
}

uint8_t read_eeprom(AvrState& s, int32_t address) { return read_instruction(s, OP_READ_EEPROM, address); }

void write_flash(LinkState& link, int32_t word_address, bool high, uint8_t value)
{
    memory_instruction(link, high ? OP_WRITE_PROGRAM_HIGH : OP_WRITE_PROGRAM_LOW, word_address, value, high);
}

void write_page(LinkState& link, uint32_t first_word)
{
    const uint32_t first = OP_WRITE_PAGE + ((first_word >> 8) & 0xFF);
    const uint32_t second = (first_word << 8) & 0xFFFF;
    const uint32_t reply = exchange_word(link, first);
    told(link, first << 16 | second, reply << 16 | exchange_word(link, second));
}

void write_eeprom(LinkState& link, int32_t address, uint8_t value)
{
    memory_instruction(link, OP_WRITE_EEPROM, address, value);
}

} // namespace tavrik
