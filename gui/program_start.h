// What both window programs do before their window opens: the arguments
// as strings, a message the user must see before any window, and the
// problems of the host's port settings file.
#pragma once

#include <string>
#include <vector>

#include "backend/program_backend.h"

namespace tavrik::gui {

// The arguments after the program name.
std::vector<std::string> command_arguments(int argc, char** argv);
// True when an argument may be one of the toolkit's own options (a single
// dash and a word, as -platform or -style), which only the toolkit takes
// out of the command line.
bool toolkit_option_possible(const std::vector<std::string>& args);
// `message` on the error stream and in a warning box titled `program`.
void tell_user(const std::string& program, const std::string& message);
// Shows the problems of tavrik-ports.cfg the back end found, if any.
void tell_port_settings_problems(const std::string& program, const backend::ProgramBackend& backend);

} // namespace tavrik::gui
