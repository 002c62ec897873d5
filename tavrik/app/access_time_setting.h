// The port access time that fast timing measured, kept in tavrik.cfg at
// offset 8 (19 bytes the classic program never writes): 'F', the port's
// name (4 characters), the computer's tag (8 hex digits of its name) and the
// time in nanoseconds (6 digits). A record of another computer or port is
// not used: the time is measured again and the record replaced.
#pragma once

#include "tavrik/app/app_state.h"

namespace tavrik {

// Start-up: AccessNs and AccessNsPort from the record, when it was made on
// this computer. The current directory is the start directory.
void settings_read_access_time(AppState& s);
// After a command that measured the time (AccessNsMeasured): the record
// written in the start directory, where the program writes tavrik.cfg (the
// window; tavrik-cli only reads it and measures where it holds no record).
void settings_store_access_time(AppState& s);

} // namespace tavrik
