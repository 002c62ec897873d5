// sondel.cfg in the current directory: 8 bytes of text without a line end.
//   0..3  PortName       read as at most 4 characters (also up to a line end)
//   4     flag A         not '0' or '1' reads as '0'; written as kept
//   5     flag B         read unchanged; written as '1' if '1', else '0'
//   6     PicInterface   read and written unchanged
//   7     VppSwitch      not '4' reads as '3'; written as '4' if '4', else '3'
// Bytes after offset 7 are neither read nor changed.
#pragma once

#include "sondel/tester_state.h"

namespace tavrik::sondel {

inline constexpr const char* kTesterSettingsFile = "sondel.cfg";

// Reads the file, creating it as "COM2" '0' '0' '0' '3' when it is missing.
void tester_settings_read(TesterState& s);
// Writes the fields back in place (nothing when the file could not be used at start).
void tester_settings_write(TesterState& s);

} // namespace tavrik::sondel
