// The host's own ports as the window program's back end.
#pragma once

#include <memory>
#include <string>

#include "gui/program_backends.h"

namespace tavrik::gui {

// The real parallel and serial ports of this machine, the real clock and
// `ui`. Never null: without usable back ends the program still opens its
// window, and every command that needs a port ends with its message.
std::unique_ptr<ProgramBackends> make_host_backends(UiServices& ui);

} // namespace tavrik::gui
