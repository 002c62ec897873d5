// Two more ways to open a file in the main window, both through File > Open
// with the file chosen in place of its dialog: a file dragged from the
// desktop and dropped onto the window, and File > Recent Files, the files
// opened last (recent_files.h).
#pragma once

#include <string>

#include <QObject>
#include <QString>

#include "gui/recent_files.h"

class QMenu;

namespace tavrik::gui {

class DialogView;
class QtUi;

class MainWindowFiles : public QObject {
public:
    MainWindowFiles(DialogView& view, QtUi& ui, const QString& start_folder);

    // After each command: the current file, when one is selected, becomes
    // the first of the recent files.
    void note_current_file(const std::string& path, bool selected);
    // Opens `path` as File > Open would, the box of a file it cannot use
    // included.
    void open(const QString& path);

    QMenu* recent_menu() const { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_list();

    DialogView& view_;
    QtUi& ui_;
    RecentFiles recent_;
    QMenu* menu_ = nullptr;
};

} // namespace tavrik::gui
