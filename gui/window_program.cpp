/*
 * Runs the main window from back end to exit code. The back end supplies the platform for the
 * process start, the session then drives the program's state, and the event loop runs until the
 * session reports its end. The locals are destroyed in reverse order, so the session goes before
 * the state and the back end it uses.
 */
#include "gui/window_program.h"

#include <iostream>
#include <string>

#include <QCoreApplication>

#include "gui/main_window_session.h"
#include "gui/program_start.h"
#include "gui/qt_ui.h"
#include "gui/window_backend.h"
#include "tavrik/app/tavrik_app.h"

namespace tavrik::gui {

int run_window_program(const GuiOptions& options, QtUi& ui, backend::BenchPace pace)
{
    auto [backend, error] = make_window_backend(options.bench, ui, pace);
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
    // A structured binding is captured through a plain reference (older
    // compilers cannot capture it by name).
    auto& chosen = backend;
    // Failures to save or to flush the trace are only printed; the session goes on.
    session.after_command = [&chosen] {
        if (std::string save_error = chosen->save(); !save_error.empty())
            std::cerr << "tavrik: " << save_error << "\n";
        if (std::string trace_error = chosen->flush_trace(); !trace_error.empty())
            std::cerr << "tavrik: " << trace_error << "\n";
    };
    session.on_finished = [] { QCoreApplication::quit(); };
    session.open(options.file);
    // The program may end inside open(). Its quit() then comes before the loop runs and has no
    // effect, so exec() would wait with nothing left to stop it.
    if (!session.finished())
        QCoreApplication::exec();
    if (std::string trace_error = backend->end_trace(); !trace_error.empty()) {
        std::cerr << "tavrik: " << trace_error << "\n";
        return kExitFailure;
    }
    return 0;
}

} // namespace tavrik::gui
