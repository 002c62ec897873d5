#include "gui/main_window_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "gui/dialog_view.h"
#include "gui/qt_ui.h"
#include "gui/text_conv.h"
#include "tavrik/resources/ids.h"

namespace tavrik::gui {

namespace {

// The first local file among the dragged ones (empty when there is none).
QString dropped_file(const QMimeData* data)
{
    if (!data)
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

QString escaped_for_menu(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

} // namespace

MainWindowFiles::MainWindowFiles(DialogView& view, QtUi& ui, const QString& start_folder)
    : QObject(&view), view_(view), ui_(ui), recent_(start_folder)
{
    view_.setAcceptDrops(true);
    view_.installEventFilter(this);
    if (QMenu* file_menu = view_.menu_of(id::kFileOpen)) {
        menu_ = new QMenu(QStringLiteral("&Recent Files"), file_menu);
        menu_->setObjectName(QStringLiteral("recent-files"));
        file_menu->insertMenu(view_.menu_action(id::kFileExit), menu_);
        file_menu->insertSeparator(view_.menu_action(id::kFileExit));
    }
    show_list();
}

void MainWindowFiles::note_current_file(const std::string& path, bool selected)
{
    if (!selected || path.empty())
        return;
    if (recent_.add(QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath()))
        show_list();
}

void MainWindowFiles::open(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    ui_.next_open_file = std::string(native.constData(), static_cast<std::size_t>(native.size()));
    view_.press(id::kFileOpen);
    // A window busy with a command dropped the open: nothing is left over
    // for a later File > Open.
    ui_.next_open_file.reset();
}

void MainWindowFiles::show_list()
{
    if (!menu_)
        return;
    menu_->clear();
    const QStringList& paths = recent_.paths();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        QAction* a = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(escaped_for_menu(path)));
        QObject::connect(a, &QAction::triggered, this, [this, path] { open(path); });
    }
    menu_->setEnabled(!paths.isEmpty());
}

bool MainWindowFiles::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &view_)
        return false;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!dropped_file(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = dropped_file(drop->mimeData());
        if (path.isEmpty())
            return true;
        drop->acceptProposedAction();
        open(path);
        return true;
    }
    return false;
}

} // namespace tavrik::gui
