// tavrik.exe: the AVR programmer for 32-bit Windows. Only the first
// command-line argument is used (a file to write, after which the program
// ends); the exit code is 0, or 1 when the window cannot be created.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/win32_host.h"
#include "tavrik/app/tavrik_app.h"
#include "win32/dialog_window.h"
#include "win32/win32_ui.h"

namespace {

// Started from another folder (a file association, a file dropped on the
// program), the program finds no device list where it looks for it, in the
// folder it was started in: it says which folder that is before the
// program's own "Open Error" box.
void say_where_the_device_list_was_looked_for(tavrik::UiServices& ui)
{
    if (GetFileAttributesA("tavrik.ini") != INVALID_FILE_ATTRIBUTES)
        return;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    ui.message_box(std::string("Tavrik looks for its device list tavrik.ini in the folder it is started in:\n") +
                       folder + "\n\nThere is none there. Start tavrik.exe in its own folder, where tavrik.ini is.",
                   "Tavrik", tavrik::MsgButtons::Ok, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrik;

    win32::Win32Ui ui;
    win32::Win32Host host(ui);
    AppState state;
    if (!process_start(state, host.platform()))
        return 0;

    std::optional<std::string> file_argument;
    if (argc > 1)
        file_argument = argv[1];

    win32::DialogWindow window(*state.window, {
        .on_open =
            [&] {
                say_where_the_device_list_was_looked_for(ui);
                init_main_window(state, file_argument);
            },
        .on_command = [&](int id) { on_command(state, id); },
        .on_end = [&] { end_program(state); },
    });
    return win32::run_main_window("Tavrik", window, ui);
}
