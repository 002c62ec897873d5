// The operating system as the bench plays it: a chosen family, the
// port-driver library (or none) and the direct port instructions.
#pragma once

#include <string>

#include "platform/os.h"
#include "bench/host/sim_port_access.h"

namespace tavrik::sim {

class SimOs final : public StdDirectoryOs {
public:
    SimOs(SimPortInstructions& instructions, SimPortDriverLibrary& library)
        : instructions_(&instructions), library_(&library) {}

    OsFamily os_family() override { return family_; }
    // The simulated "DLPORTIO.dll" (name compared without case) unless it is
    // absent; null for every other name.
    PortDriverLibrary* load_port_driver(const std::string& name) override;
    PortInstructions* port_instructions() override { return instructions_; }

    void set_family(OsFamily f);
    int driver_loads() const { return loads_; }
    const std::string& last_driver_name() const { return last_name_; }

private:
    SimPortInstructions* instructions_;
    SimPortDriverLibrary* library_;
    OsFamily family_ = OsFamily::NT;
    int loads_ = 0;
    std::string last_name_;
};

} // namespace tavrik::sim
