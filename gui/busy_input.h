// Input while a command runs: a window whose command is running takes no
// clicks, keys, wheel turns, shortcuts or dropped files; they are dropped
// as they arrive, never held until the command ends. The window shows the
// busy cursor meanwhile. A control marked with works_while_busy (the Stop
// button) still takes its clicks; message boxes and tool dialogs the
// command opens are windows of their own and take input as always.
#pragma once

class QEvent;
class QObject;
class QWidget;

namespace tavrik::gui {

// Marks `window` (a top-level widget) busy or idle; installs the
// application's filter on first use.
void set_window_busy(QWidget& window, bool busy);
bool window_busy(const QWidget& window);

// Lets `control` take its clicks while its window is busy.
void works_while_busy(QWidget& control);

// Whether `event` for `receiver` is input to drop.
bool drops_input(const QObject* receiver, const QEvent& event);

} // namespace tavrik::gui
