#include "cli/command_outcome.h"

namespace tavrik::cli {

Outcome judge_command(Command command, const CommandOutcome& outcome)
{
    switch (outcome.kind) {
    case OutcomeKind::Locked: return {kExitSpecial, ""};
    case OutcomeKind::MismatchStopped: return {kExitSpecial, "verify stopped at the first mismatch"};
    case OutcomeKind::Failed:
    case OutcomeKind::Cancelled: return {kExitFailure, ""};
    case OutcomeKind::MismatchesPassed:
        // With --yes every mismatch is answered OK: the run goes on to the
        // end, yet the chip does not hold the file.
        return {kExitFailure, "the chip differs from the file at " +
                                  std::to_string(outcome.mismatches) +
                                  (outcome.mismatches == 1 ? " byte" : " bytes")};
    case OutcomeKind::Ok:
    case OutcomeKind::NotFinished: break;
    }

    switch (command) {
    case Command::Lock:
    case Command::Rcen:
    case Command::Send:
    case Command::Eeprom:
        // What their actions came to is judged by their scripts (see tool_scripts.h).
        return {kExitSuccess, ""};
    case Command::Signature:
        if (outcome.kind != OutcomeKind::Ok)
            return {kExitFailure, "no signature was shown"};
        if (outcome.no_echo)
            return {kExitFailure, "the target did not answer the programming enable"};
        return {kExitSuccess, ""};
    default: break;
    }
    if (outcome.kind == OutcomeKind::Ok)
        return {kExitSuccess, ""};
    return {kExitFailure, "the command did not report success"};
}

} // namespace tavrik::cli
