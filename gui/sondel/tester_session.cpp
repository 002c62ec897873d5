/*
 * Ties the shared window session to the tester's functions. The four calls hold `state` by
 * reference, so it must outlive the session, and the window must exist in it beforehand.
 */
#include "gui/sondel/tester_session.h"

#include "sondel/tester_app.h"

namespace tavrik::gui {

TesterSession::TesterSession(sondel::TesterState& state, QtUi& ui)
    : WindowSession(state.window.get(), ui,
                    ProgramCalls{
                        .init = [&state] { sondel::init_main_window(state); },
                        .command = [&state](int id) { sondel::on_command(state, id); },
                        .ended = [&state] { return sondel::main_window_ended(state); },
                        .end = [&state] { sondel::end_program(state); },
                    })
{
}

} // namespace tavrik::gui
