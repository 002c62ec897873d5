// sondel.exe: the adapter line tester for 32-bit Windows. It takes no
// command-line arguments; the exit code is 0, or 1 when the window cannot
// be created.
#include <windows.h>

#include "platform/win32/win32_host.h"
#include "sondel/tester_app.h"
#include "win32/dialog_window.h"
#include "win32/win32_ui.h"

int main()
{
    using namespace tavrik;

    win32::Win32Ui ui;
    win32::Win32Host host(ui);
    sondel::TesterState state;
    if (!sondel::process_start(state, host.platform()))
        return 0;

    win32::DialogWindow window(*state.window, {
        .on_open = [&] { sondel::init_main_window(state); },
        .on_command = [&](int id) { sondel::on_command(state, id); },
        .on_end = [&] { sondel::end_program(state); },
    });
    return win32::run_main_window("Sondel", window, ui);
}
