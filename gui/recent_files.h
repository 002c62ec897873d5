// The files opened last, newest first, kept in the start folder in
// tavrik-recent.txt (one full path a line) for the File menu's Recent Files.
#pragma once

#include <QString>
#include <QStringList>

namespace tavrik::gui {

class RecentFiles {
public:
    static constexpr int kMostKept = 8;
    static constexpr const char* kFileName = "tavrik-recent.txt";

    // Reads the list kept in `folder` (none when there is no list).
    explicit RecentFiles(const QString& folder);

    const QStringList& paths() const { return paths_; }
    // Puts `path` first (once); false when it was first already. The list is
    // written at once; a list that cannot be written is kept for this run.
    bool add(const QString& path);

private:
    QString file_;
    QStringList paths_;
};

} // namespace tavrik::gui
