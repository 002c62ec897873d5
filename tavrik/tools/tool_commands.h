// The main-window commands that connect to the target and open a tool
// dialog: FuseBits (the "Serial Programming Instructions" dialog),
// Memory > Data Window (the EEPROM data window) and Memory > Fuses...
#pragma once

#include <optional>
#include <string>

#include "tavrik/app/app_state.h"

namespace tavrik {

void cmd_fuse_bits(AppState& s);
void cmd_data_window(AppState& s);
// Memory > Fuses...: every fuse and lock bit of the part in the socket,
// read three times and written through the fuse guard.
void cmd_fuses(AppState& s);

// A byte box of the raw instruction: its first two characters (of at most
// three read) as a byte, nothing when they are not two hex digits.
std::optional<uint8_t> byte_box_value(const std::string& text);

} // namespace tavrik
