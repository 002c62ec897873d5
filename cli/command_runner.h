// Runs the commands of the main window the way a user would: the window
// opens, the options are set in it, then for each command in turn its file
// is opened through File > Open and its button or menu item is pressed,
// until one fails; then the program ends.
#pragma once

#include <ostream>

#include "cli/cli_options.h"
#include "backend/program_backend.h"
#include "cli/console_ui.h"
#include "platform/platform.h"

namespace tavrik::cli {

// The exit status (see command_outcome.h). `device_list` is the device list
// to use in place of the start folder's tavrik.ini (empty: that one). `out`
// receives the command's results (the part found by check, what the tools
// print, the summary of a run), `err` tavrik-cli's own messages; the
// window's go through `ui`.
int run_command(const CliOptions& options, const std::string& device_list,
                backend::ProgramBackend& backend, ConsoleUi& ui, std::ostream& out,
                std::ostream& err);

} // namespace tavrik::cli
