// tavrik: the AVR programmer's window.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>

#include "build_settings.h"
#include "gui/app_icon.h"
#include "gui/command_line.h"
#include "gui/main_window_session.h"
#include "gui/program_start.h"
#include "gui/qt_ui.h"
#include "gui/text_conv.h"
#include "gui/window_backend.h"
#include "tavrik/app/tavrik_app.h"

namespace {

// A command line that is not understood, or a back end that cannot be set up.
constexpr int kExitFailure = 1;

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

    // --help and --version work without a display.
    if (const auto early = parse_gui_command_line(command_arguments(argc, argv));
        early.error.empty() && answered_at_once(early.options))
        return 0;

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
    auto [backend, error] = make_window_backend(options.bench, ui, backend::BenchPace::RealTime);
    if (!backend) {
        tell_user("tavrik", error);
        return kExitFailure;
    }
    if (const std::string note = backend->note(); !note.empty())
        std::cerr << "tavrik: " << note << "\n";
    tell_port_settings_problems("tavrik", *backend);

    AppState state;
    if (!process_start(state, backend->platform()))
        return kExitFailure;

    MainWindowSession session(state, ui);
    session.after_command = [&backend] {
        if (std::string save_error = backend->save(); !save_error.empty())
            std::cerr << "tavrik: " << save_error << "\n";
        if (std::string trace_error = backend->flush_trace(); !trace_error.empty())
            std::cerr << "tavrik: " << trace_error << "\n";
    };
    session.on_finished = [] { QCoreApplication::quit(); };
    session.open(options.file);
    if (!session.finished())
        app.exec();
    if (std::string trace_error = backend->end_trace(); !trace_error.empty()) {
        std::cerr << "tavrik: " << trace_error << "\n";
        return kExitFailure;
    }
    return 0;
}
