// The exit status of a command, judged from what the user was shown: the
// message boxes and the texts of the activity line.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/console_ui.h"

namespace tavrik::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
// Device locked, or a verify stopped at a mismatch.
inline constexpr int kExitSpecial = 2;

struct Outcome {
    int status = kExitFailure;
    // Said by tavrik-cli itself when the boxes alone do not explain the status.
    std::string note;
};

// The outcome of the command itself.
Outcome judge_command(Command command, const std::vector<ShownBox>& boxes,
                      const std::vector<std::string>& activity);
// The outcome of the set-up steps before it (port, speed, device, file):
// success unless they showed a failure or a declined question.
Outcome judge_setup(const std::vector<ShownBox>& boxes);

} // namespace tavrik::cli
