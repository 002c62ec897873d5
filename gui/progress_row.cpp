#include "gui/progress_row.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include "gui/busy_input.h"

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
    stop_ = new QPushButton(QStringLiteral("&Stop"), this);
    stop_->setObjectName(QStringLiteral("stop-button"));
    stop_->setAutoDefault(false);
    works_while_busy(*stop_);
    layout->addWidget(bar_, 1);
    layout->addWidget(stop_);
    QObject::connect(stop_, &QPushButton::clicked, this, [this] {
        stop_pressed_ = true;
        stop_->setEnabled(false);
    });
    clear();
}

void ProgressRow::show_progress(const RunProgress& progress)
{
    bar_->setEnabled(true);
    bar_->setValue(progress.percent);
    const QString left = time_left_text(progress);
    bar_->setFormat(left.isEmpty() ? QStringLiteral("%p %") : QStringLiteral("%p % \u00B7 ") + left);
    if (!stop_pressed_)
        stop_->setEnabled(true);
}

void ProgressRow::clear()
{
    bar_->reset();
    bar_->setFormat(QString());
    bar_->setEnabled(false);
    stop_->setEnabled(false);
    stop_pressed_ = false;
}

QString time_left_text(const RunProgress& progress)
{
    if (!progress.seconds_left)
        return {};
    const int s = *progress.seconds_left;
    return QStringLiteral("%1:%2 left").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace tavrik::gui
