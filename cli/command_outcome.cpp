#include "cli/command_outcome.h"

#include <algorithm>

#include "image/readback.h"

namespace tavrik::cli {

namespace {

struct BoxSummary {
    bool failure = false;     // an error box, or a question answered Cancel
    bool locked = false;      // an error box naming a locked device
    int mismatches = 0;       // verify mismatches shown as questions
    bool stopped = false;     // a verify mismatch answered Cancel
    const ShownBox* info = nullptr;
};

bool is_verify_mismatch(const ShownBox& b)
{
    return b.caption == "Error" && b.buttons == MsgButtons::OkCancel;
}

BoxSummary summarise(const std::vector<ShownBox>& boxes)
{
    BoxSummary sum;
    for (const auto& b : boxes) {
        if (is_verify_mismatch(b)) {
            ++sum.mismatches;
            if (b.answer == MsgAnswer::Cancel)
                sum.stopped = true;
            continue;
        }
        if (b.buttons == MsgButtons::OkCancel && b.answer == MsgAnswer::Cancel)
            sum.failure = true;
        // "Error" is the failure box of every command; "ERROR!", "Error!",
        // "Tavrik:" and "Warning:" are the boxes of refusals and of
        // identifications that went wrong.
        if (b.caption == "Error" || b.caption == "ERROR!" || b.caption == "Error!" ||
            b.caption == "Tavrik:" || b.caption == "Warning:")
            sum.failure = true;
        // The tool dialogs: "ERRRRROOOOR!" after a Write RCEN that did not
        // take, and the uncaptioned "Function not available!" and "Write Error!".
        if (b.caption == "ERROR" || b.caption.empty())
            sum.failure = true;
        // A classic part locked at the connection, or a Read of a locked
        // page-mode part (whose signature still answers).
        if (b.caption == "Error" && (b.text.find("Device locked!") != std::string::npos ||
                                     b.text.rfind(kLockedChipStart, 0) == 0))
            sum.locked = true;
        if (b.caption == "Info:")
            sum.info = &b;
    }
    return sum;
}

bool shown(const std::vector<std::string>& activity, const std::string& text)
{
    return std::find(activity.begin(), activity.end(), text) != activity.end();
}

} // namespace

Outcome judge_setup(const std::vector<ShownBox>& boxes)
{
    BoxSummary sum = summarise(boxes);
    if (sum.failure || sum.mismatches > 0)
        return {kExitFailure, ""};
    return {kExitSuccess, ""};
}

Outcome judge_command(Command command, const std::vector<ShownBox>& boxes,
                      const std::vector<std::string>& activity)
{
    BoxSummary sum = summarise(boxes);
    if (sum.locked)
        return {kExitSpecial, ""};
    if (command == Command::Verify && sum.stopped)
        return {kExitSpecial, "verify stopped at the first mismatch"};
    if (sum.failure)
        return {kExitFailure, ""};
    if (sum.mismatches > 0)
        // With --yes every mismatch is answered OK: the run goes on to the
        // end, yet the chip does not hold the file.
        return {kExitFailure, "the chip differs from the file at " +
                                  std::to_string(sum.mismatches) +
                                  (sum.mismatches == 1 ? " byte" : " bytes")};

    switch (command) {
    case Command::Signature:
        if (!sum.info)
            return {kExitFailure, "no signature was shown"};
        if (sum.info->text.find("No echo 53 received") != std::string::npos)
            return {kExitFailure, "the target did not answer the programming enable"};
        return {kExitSuccess, ""};
    case Command::Lock:
    case Command::Rcen:
    case Command::Send:
    case Command::Eeprom:
        // Their dialog's own status line tells (see tool_scripts.h).
        return {kExitSuccess, ""};
    case Command::Read:
        if (shown(activity, "Readback.txt saved"))
            return {kExitSuccess, ""};
        break;
    default:
        if (shown(activity, "OK"))
            return {kExitSuccess, ""};
        break;
    }
    return {kExitFailure, "the command did not report success"};
}

} // namespace tavrik::cli
