// What the procedures of the tool dialogs share: the program's state, the
// dialog's model, the status box whose text is shown at once, and running
// the dialog over the main window.
#pragma once

#include "dialog/dialog_model.h"
#include "dialog/dialog_resource.h"
#include "dialog/ui.h"
#include "tavrik/app/app_state.h"

namespace tavrik {

class ToolDialogProcedure {
protected:
    ToolDialogProcedure(AppState& s, DialogModel& d, int status_id)
        : s_(s), d_(d), status_id_(status_id)
    {
    }

    void paint() { s_.platform->ui->repaint(d_); }

    void status(const char* text)
    {
        d_.set_text(status_id_, text);
        paint();
    }

    AppState& s_;
    DialogModel& d_;

private:
    int status_id_;
};

// Runs the dialog of `resource` over the main window: the procedure's open()
// once it is shown, its command(id) for each command of its controls. The
// procedure is made from the state, the dialog's model and `args`.
template <typename Procedure, typename... Args>
void run_tool_dialog(AppState& s, const DialogResource& resource, const Args&... args)
{
    DialogModel dialog(resource);
    Procedure procedure(s, dialog, args...);
    s.platform->ui->run_dialog(dialog,
                               {.on_open = [&] { procedure.open(); },
                                .on_command = [&](int id) { procedure.command(id); }},
                               s.MainWindow);
}

} // namespace tavrik
