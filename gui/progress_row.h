// The row below the main window's controls that shows a run's progress at a
// glance: a bar with the share done and the time left. Idle, the bar is
// empty.
#pragma once

#include <QWidget>

#include "dialog/ui.h"

class QProgressBar;

namespace tavrik::gui {

// The row's object name, by which the dialog layer finds it in its window.
inline constexpr const char* kProgressRowName = "progress-row";

class ProgressRow : public QWidget {
public:
    explicit ProgressRow(QWidget* parent);

    void show_progress(const RunProgress& progress);
    // The command has ended: the bar empties.
    void clear();

    QProgressBar* bar() const { return bar_; }

private:
    QProgressBar* bar_;
};

// "0:07 left", "12:40 left"; "" while it cannot be told yet.
QString time_left_text(const RunProgress& progress);

} // namespace tavrik::gui
