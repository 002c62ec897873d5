// What the window program runs on, chosen at start: the simulated bench or
// the host's ports. It owns everything the Platform points at.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tavrik::gui {

class ProgramBackends {
public:
    virtual ~ProgramBackends() = default;
    Platform& platform() { return platform_; }
    // After every command and at the end of the program: the bench keeps its
    // chip. Empty on success, else the message for the user.
    virtual std::string save() { return {}; }

protected:
    Platform platform_;
};

} // namespace tavrik::gui
