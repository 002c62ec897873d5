// The host's real ports.
#include "cli/cli_platform.h"

namespace tavrik::cli {

std::unique_ptr<CliPlatform> make_host_platform(UiServices&, std::string& error)
{
    error = "this build has no back end for the host's ports; use --sim for the simulated bench";
    return nullptr;
}

} // namespace tavrik::cli
