// vornex-host: VORNEX in a Windows 9x environment played on this machine,
// driven as a Win32 program drives it, on the simulated bench (--sim) or on
// this machine's parallel ports through ppdev.
#include <iostream>
#include <string>
#include <vector>

#include "vxdenv/bench_run.h"
#include "vxdenv/host_commands.h"
#include "vxdenv/linux/ppdev_run.h"

#include "build_settings.h"

using namespace tavrik;

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    vxdenv::HostOptions options;
    const std::string error = vxdenv::parse_host_arguments(args, options);
    if (!error.empty()) {
        std::cerr << "vornex-host: " << error << '\n';
        return 1;
    }
    if (options.help) {
        std::cout << vxdenv::host_usage_text();
        return 0;
    }
    if (options.version) {
        std::cout << "vornex-host " << TAVRIK_VERSION << ", driver " << vornex::kModuleName << ' '
                  << int(vornex::_The_DDB.dev_major_version) << '.' << int(vornex::_The_DDB.dev_minor_version)
                  << '\n';
        return 0;
    }
    if (options.sim)
        return vxdenv::run_on_bench(options, std::cout);
    return vxdenv::run_on_ppdev(options, linux_hw::real_kernel(), std::cout, std::cerr);
}
