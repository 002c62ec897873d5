#include "gui/main_window_session.h"

#include <QKeySequence>

#include "gui/dialog_view.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/ids.h"

namespace tavrik::gui {

MainWindowSession::MainWindowSession(AppState& state, QtUi& ui)
    : WindowSession(state.window.get(), ui,
                    ProgramCalls{
                        .init = [this, &state] { init_main_window(state, file_argument_); },
                        .command = [&state](int id) { on_command(state, id); },
                        .ended = [&state] { return main_window_ended(state); },
                        .end = [&state] { end_program(state); },
                    })
{
    if (DialogView* v = view()) {
        v->add_shortcut(id::kFileOpen, QKeySequence::Open);
        for (const auto& [command, key] : kChipKeys)
            v->add_shortcut(command, QKeySequence(key));
    }
}

void MainWindowSession::open(const std::optional<std::string>& file_argument)
{
    file_argument_ = file_argument;
    WindowSession::open();
}

} // namespace tavrik::gui
