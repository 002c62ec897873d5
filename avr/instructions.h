// AVR serial programming instructions: four bytes sent as two 16-bit words,
// each a function that takes its operands and returns what the chip answered.
#pragma once

#include <optional>
#include <string>

#include "avr/avr_state.h"

namespace tavrik {

inline constexpr uint32_t OP_PROGRAMMING_ENABLE = 0xAC53;
// Bytes 3 and 4 of Programming Enable, which every part ignores. All ones: a
// chip that already took an enable and then sees the following enables
// slipped by any number of bits (the SCK pulses of the resynchronisation)
// never finds a write or erase instruction in them, as it would in zeros
// (AC 53 00 00 slipped by 14 bits reads C0 .., Write EEPROM).
inline constexpr uint32_t ENABLE_FILL = 0xFFFF;
inline constexpr uint32_t OP_CHIP_ERASE = 0xAC80;
inline constexpr uint32_t OP_READ_PROGRAM_LOW = 0x2000;
inline constexpr uint32_t OP_READ_PROGRAM_HIGH = 0x2800;
inline constexpr uint32_t OP_WRITE_PROGRAM_LOW = 0x4000;
inline constexpr uint32_t OP_WRITE_PROGRAM_HIGH = 0x4800;
inline constexpr uint32_t OP_HIGH_BYTE_SELECT = 0x0800;
inline constexpr uint32_t OP_READ_EEPROM = 0xA000;
inline constexpr uint32_t OP_WRITE_EEPROM = 0xC000;
inline constexpr uint32_t OP_READ_SIGNATURE = 0x3000;
inline constexpr uint32_t OP_WRITE_PAGE = 0x4C00;
inline constexpr uint32_t OP_LOAD_EXTENDED_ADDRESS = 0x4D00;
inline constexpr uint32_t OP_READ_LOCK_BITS = 0x5800;
inline constexpr uint32_t OP_WRITE_RCEN_UNPROGRAMMED = 0xACBF;
inline constexpr uint32_t OP_WRITE_RCEN_PROGRAMMED = 0xACBE;
inline constexpr uint32_t OP_WRITE_LOCK_BITS = 0xAC00;  // plus L in the low byte

// Sends the low 16 bits of `word`, MSB first; returns the 16 bits received
// meanwhile. An instruction sent word by word this way is told to the
// link's watcher by its sender (tell_instruction).
uint16_t exchange_word(LinkState& link, uint32_t word);
// The instruction and its reply, for a front end that lists them.
void tell_instruction(LinkState& link, uint32_t sent, uint32_t reply);
// Sends the 32-bit `instruction` as two words; returns the 32-bit reply
// (byte 1 in the top byte).
uint32_t exchange(LinkState& link, uint32_t instruction);

// AC 53 FF FF; returns byte 3 of the reply, the echo 0x53 when in step.
uint8_t programming_enable(LinkState& link);
// AC 80 AC 80, then 40 ms; in fast timing until Poll RDY/BSY tells its end
// or the datasheet's erase time has passed.
void chip_erase(AvrState& s);
// Byte `index` (0..2) of the signature: 30 00 index 00.
uint8_t read_signature_byte(LinkState& link, uint32_t index);

// The 16-bit word address of the FLASH instructions reaches 128 KB. A part
// with more FLASH takes the block of 128 KB its FLASH reads, page loads and
// page writes address from Load Extended Address Byte (4D 00 e 00), which it
// keeps until it is loaded again or the chip is reset.
inline constexpr int32_t kWordsPerFlashBlock = 0x10000;
void load_extended_address(LinkState& link, uint8_t block);
// On a part of more than 128 KB: sends Load Extended Address Byte for the
// block of `word_address` unless that block is loaded since the connection.
// Nothing on the smaller parts.
void select_flash_block(AvrState& s, int32_t word_address);

// The memory reads: FLASH by word address and half (`high`: the high byte),
// EEPROM by byte address. A FLASH read selects its block first
// (select_flash_block). Each checks the chip's echo (see reads_echoed).
uint8_t read_flash(AvrState& s, int32_t word_address, bool high);
uint8_t read_eeprom(AvrState& s, int32_t address);
// Write Program Memory of one byte: into the FLASH of a byte-mode part, into
// the page buffer (the word's address within the page) of a page-mode part.
void write_flash(LinkState& link, int32_t word_address, bool high, uint8_t value);
inline void load_page_byte(LinkState& link, int32_t word_in_page, bool high, uint8_t value)
{
    write_flash(link, word_in_page, high, value);
}
// 4C, the high and low byte of the page's first word address, 00; the
// block above 16 bits is select_flash_block's.
void write_page(LinkState& link, uint32_t first_word);
void write_eeprom(LinkState& link, int32_t address, uint8_t value);

// The lock byte of a page-mode part (58 00 00 00, byte 4 of the reply): bit 0
// LB1, bit 1 LB2, 0 = programmed. Nothing when the reply's bytes 2 and 3 are
// not the echo 58 00: then it did not come from the chip in programming mode
// (none in the socket, MISO not wired, a frame out of step). Classic parts
// answer 58 in a layout of their own or not at all; this is not for them.
std::optional<uint8_t> read_lock_byte(LinkState& link);
inline constexpr uint8_t LOCK_LB1 = 0x01;
inline constexpr uint8_t LOCK_LB2 = 0x02;

// True when every memory read since the connection was echoed by the chip.
inline bool reads_echoed(const AvrState& s) { return s.UnechoedReadWord == 0; }
// What the first read without its echo means, for ErrorText: its memory and
// address, that the chip did not answer it, a line break at the end.
std::string unechoed_read_text(const AvrState& s);
// When a read since the connection lacked the chip's echo: ErrorText says so
// (unechoed_read_text) and the result is true; else false, ErrorText untouched.
bool set_unanswered_text(AvrState& s);

} // namespace tavrik
