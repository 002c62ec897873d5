// The row below the main window's controls that shows a run's progress at a
// glance: a bar with the share done and the time left, and the Stop button,
// which ends a write or read between two pages or bytes. Idle, the bar is
// empty and Stop is greyed.
#pragma once

#include <QWidget>

#include "dialog/ui.h"

class QProgressBar;
class QPushButton;

namespace tavrik::gui {

// The row's object name, by which the dialog layer finds it in its window.
inline constexpr const char* kProgressRowName = "progress-row";

class ProgressRow : public QWidget {
public:
    explicit ProgressRow(QWidget* parent);

    void show_progress(const RunProgress& progress);
    // The command has ended: the bar empties and Stop is reset.
    void clear();
    // Whether Stop was pressed since the progress began.
    bool stop_pressed() const { return stop_pressed_; }

    QProgressBar* bar() const { return bar_; }
    QPushButton* stop_button() const { return stop_; }

private:
    QProgressBar* bar_;
    QPushButton* stop_;
    bool stop_pressed_ = false;
};

// "0:07 left", "12:40 left"; "" while it cannot be told yet.
QString time_left_text(const RunProgress& progress);

} // namespace tavrik::gui
