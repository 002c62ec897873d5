// The window program once its command line is read and the toolkit runs:
// the back end, the process start, the main window and its event loop.
#pragma once

#include "backend/program_backend.h"
#include "gui/command_line.h"
#include "gui/program_start.h"

namespace tavrik::gui {

class QtUi;

// Runs the program with `options` until its main window has ended (0).
// kExitFailure when the back end cannot be set up (the user is told in a box
// and on the error stream), the process start refuses or the trace file
// could not be written to its end.
int run_window_program(const GuiOptions& options, QtUi& ui, backend::BenchPace pace);

} // namespace tavrik::gui
