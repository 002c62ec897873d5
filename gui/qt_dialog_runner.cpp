// The tool dialogs on screen: each is a view of its model in a window of
// its own, modal over its owner, with its own event loop until the
// dialog's procedure ends it.
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include "gui/dialog_view.h"
#include "gui/qt_ui.h"

namespace tavrik::gui {

namespace {

// The result of a dialog closed without its procedure ending it (the
// program is being ended).
constexpr int kClosedUnanswered = 0;

void centre_over(QWidget& dialog, const QWidget* owner)
{
    dialog.adjustSize();
    QRect frame = dialog.frameGeometry();
    if (owner) {
        frame.moveCenter(owner->frameGeometry().center());
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        frame.moveCenter(s->availableGeometry().center());
    }
    dialog.move(frame.topLeft());
}

} // namespace

int QtUi::run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                     const DialogModel* owner)
{
    DialogView* parent = owner ? view_of(owner) : nullptr;
    QEventLoop loop;
    DialogView view(
        dialog,
        [&](int id) {
            if (procedure.on_command)
                procedure.on_command(id);
            if (dialog.ended())
                loop.quit();
        },
        parent);
    view.setWindowFlags(view.windowFlags() | Qt::Dialog);
    view.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    attach(&view);
    centre_over(view, parent);
    view.show();
    view.paint_now();
    if (procedure.on_open)
        procedure.on_open();
    view.render();

    if (dialog_hook) {
        dialog_hook(view);
        if (!dialog.ended())
            view.close();
    } else if (!dialog.ended()) {
        loop.exec();
    }
    if (!dialog.ended())
        dialog.end(kClosedUnanswered);
    view.close_for_good();
    detach(&view);
    return dialog.end_result();
}

} // namespace tavrik::gui
