// vornex-host without --sim: the requests on this machine's parallel ports.
#pragma once

#include <ostream>

#include "platform/linux/kernel.h"
#include "vxdenv/host_commands.h"

namespace tavrik::vxdenv {

// Answers go to `out`; the ports offered and any problem with them to `err`.
// The exit status: 0 when every request succeeded and no port failed, else 1.
int run_on_ppdev(const HostOptions& options, linux_hw::Kernel& kernel, std::ostream& out,
                 std::ostream& err);

} // namespace tavrik::vxdenv
