// The batch tools: what lock, rcen, send and eeprom do inside the FuseBits
// dialog and the EEPROM data window, click by click as a user does it, and
// what they print on standard output.
#pragma once

#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "cli/console_ui.h"
#include "tavrik/app/app_state.h"

namespace tavrik::cli {

struct ToolResult {
    bool done = false;  // the dialog reported the action finished
    std::string note;   // said by tavrik-cli when the dialog's own texts do not say why not
};

// The menu item that opens the tool command's dialog.
int tool_menu_id(Command c);
// The script of the tool command `o` for the dialog it opens.
ConsoleUi::DialogScript tool_script(const CommandStep& o, const AppState& s, std::ostream& out,
                                    ToolResult& result);

} // namespace tavrik::cli
