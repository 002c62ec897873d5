#include "gui/qt_ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "gui/dialog_view.h"
#include "gui/progress_row.h"
#include "gui/text_conv.h"

namespace tavrik::gui {

namespace {

// "*.hex;*.eep;readback.txt" -> "*.hex *.eep readback.txt"
QString patterns_for_qt(const std::string& pattern)
{
    QStringList parts = to_qstring(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (auto& p : parts)
        p = p.trimmed();
    return parts.join(QLatin1Char(' '));
}

} // namespace

MsgAnswer QtUi::message_box(const std::string& text, const std::string& caption,
                            MsgButtons buttons, const DialogModel* owner)
{
    DialogView* parent = owner ? view_of(owner) : nullptr;
    QMessageBox box(parent);
    box.setWindowTitle(to_qstring(caption));
    box.setText(to_qstring(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    QAbstractButton* ok = nullptr;
    if (has_cancel(buttons)) {
        ok = box.addButton(QMessageBox::Ok);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(cancel_is_default(buttons) ? QMessageBox::Cancel : QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        ok = box.addButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    // A box with an owner blocks its owner only; a box without one leaves
    // every window usable (a click there reaches the program, which ignores
    // it while a command runs).
    box.setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);

    box.show();
    box.raise();
    box.activateWindow();
    if (message_box_hook) {
        message_box_hook(box);
        if (box.isVisible())
            box.close();
    } else {
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        if (box.isVisible())
            loop.exec();
    }
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return box.clickedButton() == ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

void QtUi::beep()
{
    if (beep_hook)
        beep_hook();
    else
        QApplication::beep();
}

std::optional<std::string> QtUi::open_file(const OpenFileRequest& request)
{
    if (next_open_file && !request.save) {
        std::optional<std::string> chosen;
        chosen.swap(next_open_file);
        return chosen;
    }
    QFileDialog dialog(nullptr, to_qstring(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The chosen name need not exist; the program checks it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilter(to_qstring(request.filter_label) + QStringLiteral(" (") +
                         patterns_for_qt(request.filter_pattern) + QStringLiteral(")"));
    if (!request.initial_dir.empty())
        dialog.setDirectory(to_qstring(request.initial_dir));

    if (file_dialog_hook)
        return file_dialog_hook(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(QDir::toNativeSeparators(files.front()));
    return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

QUrl url_for_target(const std::string& target)
{
    const QString t = to_qstring(target);
    const QUrl url(t, QUrl::StrictMode);
    // Having a scheme is not enough: "notes:a.txt" parses with the scheme "notes" and still goes
    // on to the file branch.
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("file") || scheme == QLatin1String("mailto")))
        return url;
    // With /tmp as the current directory, "docs/a.txt" becomes the file URL of /tmp/docs/a.txt.
    return QUrl::fromLocalFile(QFileInfo(QFile::decodeName(target.c_str())).absoluteFilePath());
}

bool QtUi::shell_open(const std::string& target)
{
    const QUrl url = url_for_target(target);
    if (open_url_hook)
        return open_url_hook(url);
    return QDesktopServices::openUrl(url);
}

void QtUi::repaint(const DialogModel& dialog)
{
    DialogView* view = view_of(&dialog);
    if (!view)
        return;
    view->paint_now();
    if (after_repaint)
        after_repaint(*view);
}

namespace {

ProgressRow* progress_row(const QtUi& ui, const DialogModel& dialog)
{
    DialogView* view = ui.view_of(&dialog);
    return view ? dynamic_cast<ProgressRow*>(view->findChild<QWidget*>(kProgressRowName)) : nullptr;
}

} // namespace

void QtUi::show_progress(const DialogModel& dialog, const RunProgress& progress)
{
    if (ProgressRow* row = progress_row(*this, dialog))
        row->show_progress(progress);
}

bool QtUi::stop_asked(const DialogModel& dialog)
{
    const ProgressRow* row = progress_row(*this, dialog);
    return row && row->stop_pressed();
}

// A model has one view at a time, so attaching a second replaces the first. The map holds bare
// pointers: a view must be detached before it is destroyed.
void QtUi::attach(DialogView* view) { views_[&view->model()] = view; }

void QtUi::detach(const DialogView* view)
{
    // Searches by view rather than by model, so detaching a view that has been replaced leaves the
    // newer entry in place.
    for (auto it = views_.begin(); it != views_.end(); ++it) {
        if (it->second == view) {
            views_.erase(it);
            return;
        }
    }
}

DialogView* QtUi::view_of(const DialogModel* model) const
{
    auto it = views_.find(model);
    return it == views_.end() ? nullptr : it->second;
}

} // namespace tavrik::gui
