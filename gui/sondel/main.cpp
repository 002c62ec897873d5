// sondel: the adapter line tester's window.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "build_settings.h"
#include "gui/dialog_view.h"
#include "gui/program_start.h"
#include "gui/qt_ui.h"
#include "gui/sondel/pin_panel.h"
#include "gui/sondel/sondel_icon.h"
#include "gui/sondel/sondel_options.h"
#include "gui/sondel/tester_backend.h"
#include "gui/sondel/tester_session.h"
#include "gui/text_conv.h"
#include "sondel/tester_app.h"

namespace {

constexpr int kExitFailure = 1;

bool answered_at_once(const tavrik::gui::SondelOptions& o)
{
    if (o.help) {
        std::cout << tavrik::gui::sondel_usage_text();
        return true;
    }
    if (o.version) {
        std::cout << "sondel " TAVRIK_VERSION "\n";
        return true;
    }
    return false;
}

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

    // --help, --version and a command line that is not understood are
    // answered without a display, unless the toolkit may still take an
    // option of its own out of it.
    const auto early_args = command_arguments(argc, argv);
    if (const auto early = parse_sondel_command_line(early_args); early.error.empty()) {
        if (answered_at_once(early.options))
            return 0;
    } else if (!toolkit_option_possible(early_args)) {
        std::cerr << "sondel: " << early.error << "\n\n" << sondel_usage_text();
        return kExitFailure;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sondel"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("sondel"));
    QApplication::setWindowIcon(sondel_icon());

    const auto parsed = parse_sondel_command_line(command_arguments(argc, argv));
    if (!parsed.error.empty()) {
        std::cerr << "sondel: " << parsed.error << "\n\n" << sondel_usage_text();
        return kExitFailure;
    }
    if (answered_at_once(parsed.options))
        return 0;

    QtUi ui;
    auto choice = make_tester_backend(parsed.options, ui, backend::BenchPace::RealTime);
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
        app.exec();
    return 0;
}
