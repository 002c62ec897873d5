// The tester's own port access on top of the shared port layer: the
// inversion of P16PRO adapters with inverted buffers, the guard against a
// missing port driver, the two PIC adapter probes, a COM open without
// settings, the Kavix detection with the tester's timing, and the reads of
// a COM adapter's input line.
#pragma once

#include <cstdint>

#include "sondel/tester_state.h"

namespace tavrik::sondel {

// Data bits of LptDataImage.
inline constexpr uint32_t kD0 = 0x01;
inline constexpr uint32_t kD1 = 0x02;
inline constexpr uint32_t kD2 = 0x04;
inline constexpr uint32_t kD3 = 0x08;
inline constexpr uint32_t kD4 = 0x10;
inline constexpr uint32_t kD5 = 0x20;
// The tester's only input: status bit 6 (ACK, pin 10) in LastPortRead.
inline constexpr uint16_t kInputBit = 0x4000;

// Writes LptDataImage (complemented on the PIC side of a P16PRO with
// inverted buffers) to the data register.
void tester_write_data(TesterState& s);
// Reads data and status into LastPortRead (complemented with a P16PRO with
// inverted buffers, whichever side is selected).
void tester_read(TesterState& s);
bool input_high(const TesterState& s);

// 0 when the adapter answered its loop-back test, 1 when it did not.
int detect_an589(TesterState& s);
int detect_p16pro(TesterState& s);

// 0 when the COM port is open, 1 with "COM-Init-Error!".
int tester_com_open(TesterState& s);
// 0 when a Kavix adapter answered (its name then stands in the interface
// field) or no COM port is selected; 1 with ErrorText set.
int tester_detect_com_adapter(TesterState& s);
// The level read (1 high, 0 low) of the PIC data line and of MISO.
int com_read_data_in(TesterState& s);
int tester_com_read_miso(TesterState& s);

} // namespace tavrik::sondel
