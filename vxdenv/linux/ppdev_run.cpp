/*
 * Runs the requests on the kernel's parallel ports. With no port listed it warns but still runs
 * them, so the refusals come from the driver itself. Problems are printed last because ports are
 * attached on first access and fail only while commands run.
 */
#include "vxdenv/linux/ppdev_run.h"

#include "vxdenv/linux/ppdev_vxd_services.h"

namespace tavrik::vxdenv {

int run_on_ppdev(const HostOptions& options, linux_hw::Kernel& kernel, std::ostream& out, std::ostream& err)
{
    PpdevVxdServices services(kernel);
    if (services.listing().empty())
        err << "vornex-host: this machine lists no parallel port with a base address, so every "
               "LPT index is absent (try --sim for the simulated bench)\n";
    Win9xEnvironment env(services);
    const bool ok = run_host_commands(env, options.commands, out);
    for (const std::string& line : services.listing())
        err << "vornex-host: " << line << '\n';
    for (const std::string& problem : services.problems())
        err << "vornex-host: " << problem << '\n';
    // A port failure reaches the driver as a plain FF byte or a dropped write, so a request can
    // report success; the problem list must count too.
    return ok && services.problems().empty() ? 0 : 1;
}

} // namespace tavrik::vxdenv
