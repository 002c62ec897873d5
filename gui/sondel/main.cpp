// sondel: the adapter line tester's window.
#include <algorithm>
#include <memory>

#include <QScreen>

#include "gui/dialog_view.h"
#include "gui/program_start.h"
#include "gui/qt_ui.h"
#include "gui/sondel/pin_panel.h"
#include "gui/sondel/sondel_icon.h"
#include "gui/sondel/sondel_options.h"
#include "gui/sondel/tester_backend.h"
#include "gui/sondel/tester_session.h"
#include "sondel/tester_app.h"

namespace {

// The panel goes beside the window, on its right where the screen allows.
void place_beside(QWidget& panel, const QWidget& window)
{
    panel.adjustSize();
    QPoint at = window.frameGeometry().topRight() + QPoint(8, 0);
    if (const QScreen* s = window.screen()) {
        const QRect free = s->availableGeometry();
        if (at.x() + panel.frameGeometry().width() > free.right())
            at.setX(std::max(free.left(), window.frameGeometry().left() - panel.frameGeometry().width() - 8));
    }
    panel.move(at);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrik;
    using namespace tavrik::gui;

    const WindowProgram<SondelOptions> program{"sondel", sondel_usage_text(), parse_sondel_command_line,
                                               sondel_icon};
    const auto start = start_window_program(program, argc, argv);
    if (start.exit_status)
        return *start.exit_status;

    QtUi ui;
    auto choice = make_tester_backend(start.options, ui, backend::BenchPace::RealTime);
    if (!choice.backend) {
        tell_user("sondel", choice.error);
        return kExitFailure;
    }
    tell_port_settings_problems("sondel", *choice.backend);

    sondel::TesterState state;
    if (!sondel::process_start(state, choice.backend->platform()))
        return kExitFailure;

    std::unique_ptr<PinPanel> panel;
    if (choice.bench) {
        panel = std::make_unique<PinPanel>(*choice.bench, choice.place);
        ui.after_repaint = [&panel](const DialogView&) { panel->refresh(); };
    }
    TesterSession session(state, ui);
    session.after_command = [&panel] {
        if (panel)
            panel->refresh();
    };
    session.on_finished = [] { QCoreApplication::quit(); };
    if (panel && session.view()) {
        session.view()->centre_on_screen();
        panel->show();
        place_beside(*panel, *session.view());
    }
    session.open();
    if (!session.finished())
        QApplication::exec();
    return 0;
}
