#include "gui/window_session.h"

#include "gui/busy_input.h"
#include "gui/dialog_view.h"
#include "gui/qt_ui.h"

namespace tavrik::gui {

WindowSession::WindowSession(DialogModel* model, QtUi& ui, ProgramCalls calls)
    : ui_(ui), calls_(std::move(calls))
{
    if (model)
        view_ = std::make_unique<DialogView>(*model, [this](int id) { dispatch(id); });
    if (view_)
        ui_.attach(view_.get());
}

WindowSession::~WindowSession()
{
    if (view_)
        ui_.detach(view_.get());
}

void WindowSession::open()
{
    if (!view_) {
        finished_ = true;
        return;
    }
    view_->centre_on_screen();
    view_->show();
    view_->paint_now();
    // The initialisation is no command, so the program's own guard does not
    // hold while it waits in a box: actions meanwhile are dropped here.
    initialising_ = true;
    set_window_busy(*view_, true);
    ++depth_;
    calls_.init();
    --depth_;
    set_window_busy(*view_, false);
    initialising_ = false;
    view_->render();
    command_done();
}

void WindowSession::dispatch(int id)
{
    if (finished_ || initialising_)
        return;
    // A click that arrives while a command waits in one of its boxes reaches
    // the program too, which ignores it; only the outermost command may end
    // the program.
    ++depth_;
    calls_.command(id);
    --depth_;
    command_done();
}

void WindowSession::command_done()
{
    if (depth_ != 0 || finished_)
        return;
    if (after_command)
        after_command();
    if (!calls_.ended())
        return;
    finished_ = true;
    calls_.end();
    view_->close_for_good();
    if (on_finished)
        on_finished();
}

} // namespace tavrik::gui
