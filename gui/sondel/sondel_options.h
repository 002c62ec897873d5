// The command line of the tester's window: --help, --version, the bench
// options shared by every program (--sim, --sim-adapter, ...) and the
// tester's --sim-port, the port the simulated adapter hangs on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/window_options.h"

namespace tavrik::gui {

struct SondelOptions : WindowOptions {
    std::optional<std::string> port;  // "0278", "0378", "03BC", "COM1" or "COM2"
};

using SondelParseResult = ParseResult<SondelOptions>;

// `args` without the program name.
SondelParseResult parse_sondel_command_line(const std::vector<std::string>& args);
std::string sondel_usage_text();

} // namespace tavrik::gui
