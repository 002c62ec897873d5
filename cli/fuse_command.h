// tavrik-cli fuses: the chip's fuse and lock bytes read (three times each)
// and printed bit by bit, or written as the command line asks, with the
// guard of runs/fuse_access and the bytes printed before and after.
#pragma once

#include <ostream>

#include "cli/cli_options.h"
#include "tavrik/app/app_state.h"

namespace tavrik {
struct FileFusePlan;
}

namespace tavrik::cli {

// Parses one argument of the command ("lfuse=0xE2"); an error text when it
// does not fit.
std::string take_fuse_arg(CommandStep& step, const std::string& arg);
// The fuse and lock bytes of the connected chip read and printed, on the
// connection as it stands; the exit status.
int print_fuses(AppState& s, std::ostream& out, std::ostream& err);
// Runs the command on the window's connection; the exit status. With
// --dry-run the bytes are read and judged, and what would change is printed.
int run_fuses(AppState& s, const CliOptions& o, const CommandStep& step, std::ostream& out,
              std::ostream& err);
// write --fuses --dry-run: the ELF file's bytes that would be written, with
// what the chip holds now ("would write lfuse 0xE4 (now 0xE1) from fw.elf"),
// and what the guard says of them.
void print_file_fuse_plan(std::ostream& out, std::ostream& err, const FileFusePlan& plan, const std::string& file);

} // namespace tavrik::cli
