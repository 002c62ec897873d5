// The lock-bit and RCEN instructions of the "Serial Programming
// Instructions" dialog, each as two 16-bit words.
#pragma once

#include <cstdint>

#include "tavrik/app/app_state.h"

namespace tavrik {

// 58 00 58 00 with "out: %x" and "in: %x" on the activity line and 200 ms
// after each; returns all 32 bits received (bit 0 is RCEN, 0 = programmed).
uint32_t read_lock_bits(AppState& s);
// AC BE AC BE, 20 ms after each word.
void write_rcen_programmed(AppState& s);
// AC BF AC BF.
void write_rcen_unprogrammed(AppState& s);
// `word` sent twice, no waits, no display; returns the 32 bits received.
uint32_t exchange_word_twice(AppState& s, uint16_t word);

// The Write Lock Bits word: AC FF with bit 1 cleared for LB1 and bit 2 for LB2.
uint16_t lock_bits_word(bool lb1, bool lb2);
// RCEN is there only on family 0x91, parts 3 and 6 (AT90S2343, ATtiny22).
bool rcen_available(const AppState& s);

} // namespace tavrik
