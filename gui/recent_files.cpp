#include "gui/recent_files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace tavrik::gui {

RecentFiles::RecentFiles(const QString& folder)
    : file_(QDir(folder).filePath(QString::fromLatin1(kFileName)))
{
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    while (!in.atEnd() && paths_.size() < kMostKept) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !paths_.contains(line))
            paths_ << line;
    }
}

bool RecentFiles::add(const QString& path)
{
    if (!paths_.isEmpty() && paths_.front() == path)
        return false;
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > kMostKept)
        paths_.removeLast();
    QSaveFile f(file_);
    if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&f);
        for (const QString& p : paths_)
            out << p << '\n';
        out.flush();
        f.commit();
    }
    return true;
}

} // namespace tavrik::gui
