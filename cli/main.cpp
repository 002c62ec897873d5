// tavrik-cli: one command of the Tavrik main window, run from a shell.
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "build_settings.h"
#include "cli/cli_options.h"
#include "cli/cli_platform.h"
#include "cli/command_outcome.h"
#include "cli/command_runner.h"
#include "cli/console_ui.h"

using namespace tavrik::cli;

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parse_command_line(args);
    if (!parsed.error.empty()) {
        std::cerr << "tavrik-cli: " << parsed.error << "\nTry 'tavrik-cli --help'.\n";
        return kExitFailure;
    }
    const CliOptions& o = parsed.options;
    // Help and version are answered before a platform is made, so neither touches a port or a chip
    // folder.
    if (o.help) {
        std::cout << usage_text();
        return kExitSuccess;
    }
    if (o.version) {
        std::cout << "tavrik-cli " << TAVRIK_VERSION << '\n';
        return kExitSuccess;
    }

    // The platform is built with a reference to `ui`, so `ui` is declared first and destroyed
    // last.
    ConsoleUi ui(std::cerr, isatty(STDERR_FILENO) == 1, o.yes);
    std::string error;
    auto platform = o.sim ? make_sim_platform(o, ui, error) : make_host_platform(ui, error);
    // A null platform means that the factory has put its reason in `error`.
    if (!platform) {
        std::cerr << "tavrik-cli: " << error << '\n';
        return kExitFailure;
    }

    int status = run_command(o, *platform, ui, std::cerr);

    // finish() runs whatever the status is, so a failed command still gets its simulated chip
    // saved. An error here replaces the command's own status.
    error = platform->finish();
    if (!error.empty()) {
        std::cerr << "tavrik-cli: " << error << '\n';
        return kExitFailure;
    }
    return status;
}
