// The exit status of a command, from what the run came to (the program's
// CommandOutcome), never from the texts it showed.
#pragma once

#include <string>

#include "cli/cli_options.h"
#include "tavrik/app/command_outcome.h"

namespace tavrik::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
// Device locked, or a verify stopped at a mismatch.
inline constexpr int kExitSpecial = 2;

struct Outcome {
    int status = kExitFailure;
    // Said by tavrik-cli itself when the window's messages alone do not
    // explain the status.
    std::string note;
};

// The outcome of the command itself.
Outcome judge_command(Command command, const CommandOutcome& outcome);

} // namespace tavrik::cli
