#include "gui/main_window_session.h"

#include <QFile>
#include <QKeySequence>

#include "gui/dialog_view.h"
#include "gui/main_window_files.h"
#include "gui/progress_row.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/ids.h"

namespace tavrik::gui {

MainWindowSession::MainWindowSession(AppState& state, QtUi& ui)
    : WindowSession(state.window.get(), ui,
                    ProgramCalls{
                        .init =
                            [this, &state] {
                                init_main_window(state, file_argument_);
                                command_ended(state);
                            },
                        .command =
                            [this, &state](int id) {
                                on_command(state, id);
                                command_ended(state);
                            },
                        .ended = [&state] { return main_window_ended(state); },
                        .end = [&state] { end_program(state); },
                    })
{
    if (DialogView* v = view()) {
        files_ = new MainWindowFiles(*v, ui, QFile::decodeName(state.StartDirectory.c_str()));
        progress_ = new ProgressRow(v);
        v->add_row(progress_);
        v->add_shortcut(id::kFileOpen, QKeySequence::Open);
        for (const auto& [command, key] : kChipKeys)
            v->add_shortcut(command, QKeySequence(key));
    }
}

void MainWindowSession::command_ended(const AppState& state)
{
    if (files_)
        files_->note_current_file(state.CurrentFilePath, state.FileSelected);
    if (progress_)
        progress_->clear();
}

void MainWindowSession::open(const std::optional<std::string>& file_argument)
{
    file_argument_ = file_argument;
    WindowSession::open();
}

} // namespace tavrik::gui
