// The host's own ports as the window program's back end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/program_backends.h"

namespace tavrik::gui {

class HostBackends : public ProgramBackends {
public:
    // Problems with the host's port settings, for the user at start.
    virtual std::vector<std::string> problems() const { return {}; }
};

// The real parallel and serial ports of this machine (the Linux back ends
// where they are built), the real clock and `ui`. Never null.
std::unique_ptr<HostBackends> make_host_backends(UiServices& ui);

// A host without any usable port: the window still opens, and every command
// that needs a port ends with its message. Used where no back end is built.
std::unique_ptr<HostBackends> make_portless_backends(UiServices& ui);

} // namespace tavrik::gui
