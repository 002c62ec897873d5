// The dialog layer on Win32: MessageBoxA with the program's texts, captions,
// buttons and owners, MessageBeep, GetOpenFileNameA, ShellExecuteA "open",
// and the immediate repaint of a dialog on the screen.
#pragma once

#include <map>

#include "dialog/ui.h"
#include "win32/dialog_window.h"

namespace tavrik::win32 {

class Win32Ui final : public UiServices {
public:
    // run_dialog shows a tool dialog, modal over its owner's window.
    TAVRIK_WINDOWED_UI_SERVICES;

    // The dialogs on the screen, so that boxes find their owner window and
    // a repaint its window.
    void attach(DialogWindow& window) { windows_[&window.model()] = &window; }
    void detach(DialogWindow& window) { windows_.erase(&window.model()); }
    HWND window_of(const DialogModel* model) const;

private:
    std::map<const DialogModel*, DialogWindow*> windows_;
};

// Runs `program`'s main window to its end, attached to `ui` meanwhile; the
// program's exit code: 0, or window_failure_exit's when the window cannot be
// created.
int run_main_window(const char* program, DialogWindow& window, Win32Ui& ui);

} // namespace tavrik::win32
