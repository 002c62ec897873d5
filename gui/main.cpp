// tavrik: the AVR programmer's window.
#include "gui/app_icon.h"
#include "gui/command_line.h"
#include "gui/program_start.h"
#include "gui/qt_ui.h"
#include "gui/window_program.h"

int main(int argc, char** argv)
{
    using namespace tavrik;
    using namespace tavrik::gui;

    const WindowProgram<GuiOptions> program{"tavrik", gui_usage_text(), parse_gui_command_line, app_icon};
    const auto start = start_window_program(program, argc, argv);
    if (start.exit_status)
        return *start.exit_status;

    QtUi ui;
    return run_window_program(start.options, ui, backend::BenchPace::RealTime);
}
