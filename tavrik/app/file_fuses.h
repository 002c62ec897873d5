// The fuse and lock bytes an ELF file carries (.fuse: low, high, extended;
// .lock), written after the memories when asked for, through the fuse guard
// of runs/fuse_access (each read back and compared).
#pragma once

#include "runs/fuse_access.h"
#include "tavrik/app/app_state.h"
#include "tavrik/app/command_files.h"

namespace tavrik {

// The file's fuse and lock bytes against the connected chip's: read three
// times each and judged by the guard, nothing written yet.
struct FileFusePlan {
    const fuses::PartFuses* part = nullptr;
    FuseCells before;    // as the chip holds them when the write comes to them
    FuseCells to_write;  // as the guard passes them
    std::vector<std::string> notes;  // what the guard says of a change it passes
};

// Whether a Write writes the file's fuse and lock bytes: the option is on and
// the ELF file carries some.
bool writes_file_fuses(const AppState& s, const CommandFiles& files);
// Reads and judges as the write does, without writing; false with ErrorText
// set when the write would be refused or the bytes cannot be read.
// `after_chip_erase`: the write erases the chip first, which clears the lock bits.
bool plan_file_fuses(AppState& s, const CommandFiles& files, FileFusePlan& plan, bool after_chip_erase);
// True when there is nothing to write or everything read back as written;
// false with ErrorText set (nothing more is written after a mismatch).
bool write_file_fuses(AppState& s, const CommandFiles& files);

} // namespace tavrik
