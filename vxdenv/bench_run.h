// vornex-host --sim: the requests on a fresh simulated bench, followed by
// what the bench's ports hold.
#pragma once

#include <ostream>

#include "bench/host/bench.h"
#include "vxdenv/host_commands.h"

namespace tavrik::vxdenv {

// The bench's ports as its BIOS numbers them, one line each:
// "bench LPT1 at 03BC: data 55, control 0F, status 7F" or "bench LPT3: absent".
void show_bench_ports(sim::Bench& bench, std::ostream& out);

// Takes the ports of options.sim_without out, runs the commands and shows
// the ports. The exit status: 0 when every request succeeded, else 1.
int run_on_bench(const HostOptions& options, std::ostream& out);

} // namespace tavrik::vxdenv
