#include "gui/progress_row.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace tavrik::gui {

ProgressRow::ProgressRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kProgressRowName));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 4);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progress-bar"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(true);
    layout->addWidget(bar_, 1);
    clear();
}

void ProgressRow::show_progress(const RunProgress& progress)
{
    bar_->setEnabled(true);
    bar_->setValue(progress.percent);
    const QString left = time_left_text(progress);
    bar_->setFormat(left.isEmpty() ? QStringLiteral("%p %") : QStringLiteral("%p % \u00B7 ") + left);
}

void ProgressRow::clear()
{
    bar_->reset();
    bar_->setFormat(QString());
    bar_->setEnabled(false);
}

QString time_left_text(const RunProgress& progress)
{
    if (!progress.seconds_left)
        return {};
    const int s = *progress.seconds_left;
    return QStringLiteral("%1:%2 left").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace tavrik::gui
