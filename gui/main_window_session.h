// The programmer's main window on screen (see WindowSession), with the
// file argument that starts the command-line mode.
#pragma once

#include <optional>
#include <string>

#include "gui/window_session.h"
#include "tavrik/app/app_state.h"

namespace tavrik::gui {

class MainWindowSession : public WindowSession {
public:
    // `state` has been through process_start with a platform whose ui is `ui`.
    MainWindowSession(AppState& state, QtUi& ui);

    void open(const std::optional<std::string>& file_argument);

private:
    std::optional<std::string> file_argument_;
};

} // namespace tavrik::gui
