// The programmer's main window on screen (see WindowSession), with the
// file argument that starts the command-line mode, its keys, dropped files
// and recent files.
#pragma once

#include <optional>
#include <string>

#include <Qt>

#include "gui/window_session.h"
#include "tavrik/resources/ids.h"
#include "tavrik/app/app_state.h"

namespace tavrik::gui {

class MainWindowFiles;
class ProgressRow;

// The keys of the chip commands; Open is the desktop's Open key (Ctrl+O).
inline constexpr struct {
    int command;
    Qt::Key key;
} kChipKeys[] = {{id::kCheck, Qt::Key_F5}, {id::kRead, Qt::Key_F6}, {id::kWrite, Qt::Key_F7},
                 {id::kVerify, Qt::Key_F8}};

class MainWindowSession : public WindowSession {
public:
    // `state` has been through process_start with a platform whose ui is `ui`.
    MainWindowSession(AppState& state, QtUi& ui);

    void open(const std::optional<std::string>& file_argument);
    // Dropped files and the recent files (null without a main window).
    MainWindowFiles* files() const { return files_; }
    // The progress bar and Stop (null without a main window).
    ProgressRow* progress() const { return progress_; }

private:
    // After the initialisation and each command: the current file noted,
    // the progress cleared.
    void command_ended(const AppState& state);

    std::optional<std::string> file_argument_;
    MainWindowFiles* files_ = nullptr;  // owned by the view
    ProgressRow* progress_ = nullptr;   // owned by the view
};

} // namespace tavrik::gui
