// The two ways the guard drives the programs, each the one place that
// follows the program's interface: the window program through its window
// model (guard_driver.cpp), tavrik-cli as its main() runs a command
// (cli_driver.cpp). Each runs a case on a fresh bench with `observer`
// watching the case's command.
#pragma once

#include <cstdint>
#include <string>

#include "bench/host/port_access_observer.h"
#include "guard/runner/guard_cases.h"

namespace tavrik::guard {

struct CaseEnd {
    uint64_t end_ns;    // the bench's clock when the command has ended
    std::string shown;  // what the user saw, in short
};

CaseEnd drive_window(const GuardCase& c, sim::PortAccessObserver& observer);
CaseEnd drive_cli(const GuardCase& c, sim::PortAccessObserver& observer);

} // namespace tavrik::guard
