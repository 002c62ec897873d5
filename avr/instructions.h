// AVR serial programming instructions: four bytes sent as two 16-bit words.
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
inline constexpr uint32_t OP_READ_LOCK_BITS = 0x5800;
inline constexpr uint32_t OP_WRITE_RCEN_UNPROGRAMMED = 0xACBF;
inline constexpr uint32_t OP_WRITE_RCEN_PROGRAMMED = 0xACBE;
inline constexpr uint32_t OP_WRITE_LOCK_BITS = 0xAC00;  // plus L in the low byte

// Sends the low 16 bits of TxWord, MSB first; the reply is shifted into RxShift.
void exchange_word(AvrState& s);
// AC 53 FF FF; returns R3 (0x53 when in step) and stores EnableReply.
int programming_enable(AvrState& s);
// AC 80 AC 80, then 40 ms.
void chip_erase(AvrState& s);
void read_program_low(AvrState& s);
void read_program_high(AvrState& s);
void write_program_low(AvrState& s);
void write_program_high(AvrState& s);
void read_eeprom(AvrState& s);
void write_eeprom(AvrState& s);

// The lock byte of a page-mode part (58 00 00 00, byte 4 of the reply): bit 0
// LB1, bit 1 LB2, 0 = programmed. Nothing when the reply's bytes 2 and 3 are
// not the echo 58 00: then it did not come from the chip in programming mode
// (none in the socket, MISO not wired, a frame out of step). Classic parts
// answer 58 in a layout of their own or not at all; this is not for them.
std::optional<uint8_t> read_lock_byte(AvrState& s);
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

// The byte a read instruction left in RxShift.
inline uint8_t reply_byte(const AvrState& s) { return static_cast<uint8_t>(s.RxShift & 0xFF); }

} // namespace tavrik
