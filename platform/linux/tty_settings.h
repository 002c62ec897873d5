// The terminal settings record seen as the program's port settings record:
// speed, data bits, parity and stop bits are read from and written into the
// record; every other field stays as the system reported it.
#pragma once

#include <optional>
#include <string>

#include "platform/linux/kernel.h"
#include "platform/serial.h"

namespace tavrik::linux_hw {

// The four line settings of the record; `system_fields` carries the
// record's other control flags, for information only.
ComSettings line_settings_of(const TermiosImage& t);
// Writes the four line settings into `t`; nothing when done, else why the
// system cannot do them (speed, data bits or stop bits it has not).
std::optional<std::string> apply_line_settings(TermiosImage& t, const ComSettings& s);
// Read time-outs: no minimum count, the total constant in tenths of a second
// (rounded up, at most 25.5 s).
void apply_read_timeouts(TermiosImage& t, const ComTimeouts& timeouts);

// True when `now` holds the line settings and read time-outs of `wanted`
// (a driver may adjust other flags on its own).
bool settings_taken(const TermiosImage& wanted, const TermiosImage& now);
// True when both records agree in every field except the four line
// settings and the read time-outs.
bool same_other_fields(const TermiosImage& a, const TermiosImage& b);
// A record with the given line settings, receiver on and modem lines ignored.
TermiosImage termios_with(uint32_t baud, uint8_t bits, ComParity parity, ComStopBits stop);
// E.g. "9600 8N1".
std::string line_summary(const TermiosImage& t);
// Hardware flow control (RTS/CTS handshake) as the record says.
bool hardware_flow(const TermiosImage& t);
void set_hardware_flow(TermiosImage& t, bool on);
// Tenths of a second of the read time-out.
int read_time_tenths(const TermiosImage& t);

// The modem status word of the input lines set in `lines` (CTS, DSR, RING,
// carrier), and the input lines a status word shows.
uint32_t modem_status_of_lines(int lines);
int input_lines_of_modem_status(uint32_t status);

} // namespace tavrik::linux_hw
