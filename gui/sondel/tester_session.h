// The tester's main window on screen (see WindowSession).
#pragma once

#include "gui/window_session.h"
#include "sondel/tester_state.h"

namespace tavrik::gui {

class TesterSession : public WindowSession {
public:
    // `state` has been through process_start with a platform whose ui is `ui`.
    TesterSession(sondel::TesterState& state, QtUi& ui);
};

} // namespace tavrik::gui
