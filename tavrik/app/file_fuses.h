// The fuse and lock bytes an ELF file carries (.fuse: low, high, extended;
// .lock), written after the memories when asked for, through the fuse guard
// of runs/fuse_access (each read back and compared).
#pragma once

#include "tavrik/app/app_state.h"
#include "tavrik/app/command_files.h"

namespace tavrik {

// True when there is nothing to write or everything read back as written;
// false with ErrorText set (nothing more is written after a mismatch).
bool write_file_fuses(AppState& s, const CommandFiles& files);

} // namespace tavrik
