/*
 * Plays the requests on a bench that lives for a single run. The services and the environment are
 * stacked on that bench, so the registers printed at the end show what the requests left there,
 * also when one of them failed.
 */
#include "vxdenv/bench_run.h"

#include <cstdio>
#include <string>

#include "vxdenv/bench_vxd_services.h"

namespace tavrik::vxdenv {

namespace {

std::string hex(unsigned v, int digits)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

} // namespace

void show_bench_ports(sim::Bench& bench, std::ostream& out)
{
    for (int n = 1; n <= 3; ++n) {
        const uint16_t base = bench.physical_memory().lpt_base(n);
        out << "bench LPT" << n;
        if (base == 0) {
            out << ": absent\n";
            continue;
        }
        const sim::SimParallelPort& p = bench.parallel(base);
        out << " at " << hex(base, 4) << ": data " << hex(p.data_register(), 2) << ", control "
            << hex(p.control_register(), 2) << ", status " << hex(p.status_register(), 2) << '\n';
    }
}

int run_on_bench(const HostOptions& options, std::ostream& out)
{
    sim::Bench bench;
    // The ports go before the commands run, because the driver copies the LPT table when it
    // answers DIOC_OPEN and would keep a stale base address otherwise.
    for (uint16_t base : options.sim_without)
        bench.set_parallel_present(base, false);
    BenchVxdServices services(bench);
    Win9xEnvironment env(services);
    const bool ok = run_host_commands(env, options.commands, out);
    show_bench_ports(bench, out);
    return ok ? 0 : 1;
}

} // namespace tavrik::vxdenv
