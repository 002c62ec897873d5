#include "dialog/ui.h"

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
    if (!dialog.ended() && procedure.on_command)
        procedure.on_command(kDialogCancel);
    if (!dialog.ended())
        dialog.end(kClosedUnanswered);
    return dialog.end_result();
}

void open_or_tell(UiServices& ui, const std::string& target)
{
    if (!ui.shell_open(target))
        ui.message_box("No program could be started to show\n" + target, "Error", MsgButtons::Ok,
                       nullptr);
}

} // namespace tavrik
