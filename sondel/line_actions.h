// What each line command of the tester's main window does on the port,
// for every adapter the tester knows.
#pragma once

#include "sondel/tester_state.h"

namespace tavrik::sondel {

// Drives the lines of line command `command` (a button id) for the current
// port, side and adapter. On a COM port the adapter detection runs first:
// 1 when it fails (ErrorText set) and nothing else is done, else 0. For
// "Read Data-in" and "Read MISO" `level` receives the level read (1 high).
int run_line_action(TesterState& s, int command, int& level);

// The parallel data line's direction: D0 and D2 set for input, cleared for
// output, then written.
void drive_data_direction(TesterState& s, bool input);

} // namespace tavrik::sondel
