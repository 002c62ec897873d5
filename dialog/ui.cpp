/*
 * Supplies the fallback for running a dialog without showing it, the progress estimate of a pass,
 * and a box for targets that could not be opened.
 */
#include "dialog/ui.h"

#include <algorithm>

namespace tavrik {

namespace {
constexpr int kDialogCancel = 2;
constexpr int kClosedUnanswered = 0;
} // namespace

int UiServices::run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                           const DialogModel*)
{
    if (procedure.on_open)
        procedure.on_open();
    // Cancel is sent only if opening did not already end the dialog, so a result set there is
    // kept.
    if (!dialog.ended() && procedure.on_command)
        procedure.on_command(kDialogCancel);
    if (!dialog.ended())
        dialog.end(kClosedUnanswered);
    return dialog.end_result();
}

RunProgress run_progress(int32_t address, int32_t end, uint32_t elapsed_ms)
{
    RunProgress p;
    if (end <= 0)
        return p;
    const int64_t done = std::clamp<int64_t>(address, 0, end);
    p.percent = static_cast<int>(done * 100 / end);
    // The pace is known once a second has passed with some of the pass done.
    if (done > 0 && elapsed_ms >= 1000) {
        // With 250 of 1000 done after 2000 ms, 6000 ms remain, giving 6 seconds; a part second
        // rounds up.
        const int64_t left_ms = int64_t{elapsed_ms} * (end - done) / done;
        p.seconds_left = static_cast<int>((left_ms + 999) / 1000);
    }
    return p;
}

void open_or_tell(UiServices& ui, const std::string& target)
{
    if (!ui.shell_open(target))
        ui.message_box("No program could be started to show\n" + target, "Error", MsgButtons::Ok,
                       nullptr);
}

} // namespace tavrik
