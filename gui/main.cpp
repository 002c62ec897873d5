// tavrik: the AVR programmer's window.
#include <iostream>

#include <QApplication>

#include "build_settings.h"
#include "gui/app_icon.h"
#include "gui/command_line.h"
#include "gui/program_start.h"
#include "gui/qt_ui.h"
#include "gui/window_program.h"

namespace {

// Answers --help and --version; true when one of them was given.
bool answered_at_once(const tavrik::gui::GuiOptions& o)
{
    if (o.help) {
        std::cout << tavrik::gui::gui_usage_text();
        return true;
    }
    if (o.version) {
        std::cout << "tavrik " TAVRIK_VERSION "\n";
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrik;
    using namespace tavrik::gui;

    // --help, --version and a command line that is not understood are
    // answered without a display, unless the toolkit may still take an
    // option of its own out of it.
    const auto early_args = command_arguments(argc, argv);
    if (const auto early = parse_gui_command_line(early_args); early.error.empty()) {
        if (answered_at_once(early.options))
            return 0;
    } else if (!toolkit_option_possible(early_args)) {
        std::cerr << "tavrik: " << early.error << "\n\n" << gui_usage_text();
        return kExitFailure;
    }

    QApplication app(argc, argv);  // takes the toolkit's own options out of argv
    QApplication::setApplicationName(QStringLiteral("tavrik"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrik"));
    QApplication::setWindowIcon(app_icon());

    const auto parsed = parse_gui_command_line(command_arguments(argc, argv));
    if (!parsed.error.empty()) {
        std::cerr << "tavrik: " << parsed.error << "\n\n" << gui_usage_text();
        return kExitFailure;
    }
    const GuiOptions& options = parsed.options;
    if (answered_at_once(options))
        return 0;

    QtUi ui;
    return run_window_program(options, ui, backend::BenchPace::RealTime);
}
