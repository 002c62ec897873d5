// The command line of the window program: options, then at most one file,
// which starts the command-line mode (the file is written and the program
// ends on success). Anything after the file is ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavrik::gui {

enum class SimAdapter { Parallel, Kavix1, Kavix2 };

struct GuiOptions {
    bool help = false;
    bool version = false;
    bool sim = false;
    std::string sim_dir = "tavrik-sim";
    std::optional<std::string> sim_part;  // for a new chip; ATmega8 when not given
    SimAdapter sim_adapter = SimAdapter::Parallel;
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
