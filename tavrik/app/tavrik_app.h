// The programmer's life cycle as the front ends drive it: process start,
// the main window's initialisation, one command at a time by id, and the
// end of the program.
#pragma once

#include <optional>
#include <string>

#include "tavrik/app/app_state.h"

namespace tavrik {

// Process start: credits check, operating-system family, port-driver
// library, and the main window's model. False when the credits check fails
// (the program then ends at once).
bool process_start(AppState& s, Platform& platform);
// Window initialisation. `file_argument` is the first program argument,
// if any (command-line mode).
void init_main_window(AppState& s, const std::optional<std::string>& file_argument);
// Runs the command of a control or menu item to its end. A command that
// arrives while another one runs is ignored. Check-box clicks arrive after
// the box has toggled itself in the model.
void on_command(AppState& s, int id);
// True once the main window has been ended (by Exit, Cancel or a failure
// that ends the program); the front end then calls end_program.
bool main_window_ended(const AppState& s);
// End of the program: settings written, COM port closed.
void end_program(AppState& s);

// The ".eep" companion Write programs after a FLASH file when "Program
// eep- after hexfile" is on: the path's last three characters replaced, so
// x.hex names x.eep.
std::string eep_companion_path(const std::string& file_path);

// Texts fixed when the program is built.
const char* credits_text();
const char* about_caption();  // "Tavrik  V3.1"

} // namespace tavrik
