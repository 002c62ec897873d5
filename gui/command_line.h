// The command line of the window program: options, then at most one file,
// which starts the command-line mode (the file is written and the program
// ends on success). Anything after the file is ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/window_options.h"

namespace tavrik::gui {

struct GuiOptions : WindowOptions {
    std::optional<std::string> file;
};

using GuiParseResult = ParseResult<GuiOptions>;

// `args` without the program name.
GuiParseResult parse_gui_command_line(const std::vector<std::string>& args);

// The text of --help.
std::string gui_usage_text();

} // namespace tavrik::gui
