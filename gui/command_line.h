// The command line of the window program: options, then at most one file,
// which starts the command-line mode (the file is written and the program
// ends on success). Anything after the file is ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/bench_options.h"

namespace tavrik::gui {

struct GuiOptions {
    bool help = false;
    bool version = false;
    backend::BenchOptions bench;
    std::optional<std::string> file;
};

struct GuiParseResult {
    GuiOptions options;
    std::string error;  // empty when the command line was understood
};

// `args` without the program name.
GuiParseResult parse_gui_command_line(const std::vector<std::string>& args);

// The text of --help.
std::string gui_usage_text();

} // namespace tavrik::gui
