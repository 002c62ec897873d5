// tavrik-cli terminal: an interactive session on one connection, so the chip
// stays in programming mode between its lines (a loaded page or EEPROM page
// stays loaded): sig, dump flash|eeprom ADDR LEN, write eeprom ADDR BYTES,
// send B1 B2 B3 B4, fuses, erase, help, quit. Lines are read as they come,
// from a terminal (with the terminal's own line editing: no line-editing
// library is used) or from a pipe.
#pragma once

#include <istream>
#include <ostream>

#include "tavrik/app/app_state.h"

namespace tavrik::cli {

// Connects, then runs the lines of `in` until quit or its end; `prompt`: a
// prompt before each line (standard input is a terminal). The exit status:
// 0 when every line did what it asked, 1 after a line that failed or when
// the chip could not be connected.
int run_terminal(AppState& s, std::istream& in, std::ostream& out, std::ostream& err, bool prompt);

// The text of the session's help.
const char* terminal_help_text();

} // namespace tavrik::cli
