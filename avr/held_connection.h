// One connection for several commands: a front end that runs commands one
// after the other (tavrik-cli's run of several) keeps the chip in serial
// programming mode between them. The first connect_target connects as
// always; the later ones reuse the part it identified and send nothing,
// unless the chip has left programming mode since: then they bring it back
// only as far as it needs (a RESET pulse and Programming Enable), or
// connect anew.
#pragma once

#include <optional>

#include "avr/avr_state.h"

namespace tavrik {

// From now on a successful connection is kept for the commands that follow.
void hold_connections(AvrState& s);
// Whether a connection is kept now.
bool connection_held(const AvrState& s);
// The next connect_target connects anew: the chip may answer otherwise now
// (lock bits written, an instruction of the user's sent).
void drop_held_connection(AvrState& s);
// No connection is kept from now on; true when one was kept until now, so
// that the caller releases the target once.
bool end_held_connections(AvrState& s);

// For connect_target. The result of the connection kept (0), the chip back
// in programming mode if it had left it: a Chip Erase sent to a byte-mode
// part (the classic parts wait for RESET after it) gets a RESET pulse, and
// after a RESET pulse Programming Enable must be echoed. None when a new
// connection is needed: none kept, the target released since, the judgement
// asked for otherwise (Autodetection), or no echo.
std::optional<int> resume_held_connection(AvrState& s);
// For connect_target: the connection just made, kept when one is wanted
// and it succeeded.
void note_connection(AvrState& s, int result);

} // namespace tavrik
