// The adapter tester's life cycle as the front ends drive it: process
// start, the main window's initialisation, one command at a time by id,
// and the end of the program.
#pragma once

#include "platform/platform.h"
#include "sondel/tester_state.h"

namespace tavrik::sondel {

// Process start: credits check, operating-system family, port-driver
// library, and the main window's model. False when the credits check fails
// (the program then ends at once).
bool process_start(TesterState& s, Platform& platform);
// Window initialisation: sondel.cfg, the stored port, the silent probe of
// the stored PIC interface, the PIC side.
void init_main_window(TesterState& s);
// Runs the command of a control or menu item of the main window to its
// end; one that arrives while another one runs is ignored. Auto radio
// buttons have taken their mark in the model before it arrives.
void on_command(TesterState& s, int id);
// True once the main window has been ended (Exit, the close box, or a port
// failure that ends the program); the front end then calls end_program.
bool main_window_ended(const TesterState& s);
// End of the program: settings written, COM port closed.
void end_program(TesterState& s);

// Texts fixed when the program is built.
const char* about_text();
const char* about_caption();  // "Velmora."

} // namespace tavrik::sondel
