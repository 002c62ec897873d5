// The main-window commands that connect to the target and open a tool
// dialog: FuseBits (the "Serial Programming Instructions" dialog) and
// Memory > Data Window (the EEPROM data window).
#pragma once

#include <optional>
#include <string>

#include "tavrik/app/app_state.h"

namespace tavrik {

void cmd_fuse_bits(AppState& s);
void cmd_data_window(AppState& s);

// A byte box of the raw instruction: its first two characters (of at most
// three read) as a byte, nothing when they are not two hex digits.
std::optional<uint8_t> byte_box_value(const std::string& text);

} // namespace tavrik
