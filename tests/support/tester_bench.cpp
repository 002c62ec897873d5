/*
 * Drives the tester's start, command and end functions directly, over a platform made from the
 * simulated bench and the recording dialogs. start() comes before press(), which works on the
 * window in `state`; exit() is a press too, and press() runs the program's end once the window has
 * ended.
 */
#include "support/tester_bench.h"

#include <gtest/gtest.h>

#include "sondel/resources/ids.h"
#include "sondel/tester_app.h"

namespace tavrik::test {

TesterBench::TesterBench()
{
    platform = bench.platform(ui);
    ui.watch(sondel::id::kInterfaceField);
}

bool TesterBench::start()
{
    if (!sondel::process_start(state, platform))
        return false;
    sondel::init_main_window(state);
    return true;
}

void TesterBench::press(int id)
{
    if (state.window->has_control(id)) {
        if (!state.window->enabled(id)) {
            ADD_FAILURE() << "control " << id << " is disabled: no user can click it";
            return;
        }
        state.window->take_own_click(id);
    }
    sondel::on_command(state, id);
    if (sondel::main_window_ended(state))
        sondel::end_program(state);
}

void TesterBench::click_in_next_dialog(std::vector<int> ids)
{
    ui.script_dialog([this, ids](ScriptedDialog& d) {
        opened = d.model;
        // A click may end the dialog; the remaining ids are then dropped.
        for (int id : ids)
            if (!d.model.ended())
                d.press(id);
        clicked = d.model;
    });
}

void TesterBench::exit() { press(sondel::id::kExit); }

std::vector<std::string> TesterBench::com_calls(int n, std::size_t from)
{
    const auto names = bench.com_port(n).call_names();
    // Clamped, so `from` past the last call gives an empty list.
    return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
}

} // namespace tavrik::test
