#include "gui/main_window_session.h"

#include "gui/dialog_view.h"
#include "gui/qt_ui.h"
#include "tavrik/app/tavrik_app.h"

namespace tavrik::gui {

MainWindowSession::MainWindowSession(AppState& state, QtUi& ui) : state_(state), ui_(ui)
{
    if (state_.window)
        view_ = std::make_unique<DialogView>(*state_.window, [this](int id) { dispatch(id); });
    if (view_)
        ui_.attach(view_.get());
}

MainWindowSession::~MainWindowSession()
{
    if (view_)
        ui_.detach(view_.get());
}

void MainWindowSession::open(const std::optional<std::string>& file_argument)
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
    ++depth_;
    init_main_window(state_, file_argument);
    --depth_;
    initialising_ = false;
    view_->render();
    command_done();
}

void MainWindowSession::dispatch(int id)
{
    if (finished_ || initialising_)
        return;
    // A click that arrives while a command waits in one of its boxes reaches
    // the program too, which ignores it; only the outermost command may end
    // the program.
    ++depth_;
    on_command(state_, id);
    --depth_;
    command_done();
}

void MainWindowSession::command_done()
{
    if (depth_ != 0 || finished_)
        return;
    if (after_command)
        after_command();
    if (!main_window_ended(state_))
        return;
    finished_ = true;
    end_program(state_);
    view_->close_for_good();
    if (on_finished)
        on_finished();
}

} // namespace tavrik::gui
