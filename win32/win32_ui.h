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
    MsgAnswer message_box(const std::string& text, const std::string& caption, MsgButtons buttons,
                          const DialogModel* owner) override;
    void beep() override;
    std::optional<std::string> open_file(const OpenFileRequest& request) override;
    bool shell_open(const std::string& target) override;
    void repaint(const DialogModel& dialog) override;
    // A tool dialog, modal over its owner's window.
    int run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                   const DialogModel* owner) override;

    // The dialogs on the screen, so that boxes find their owner window and
    // a repaint its window.
    void attach(DialogWindow& window) { windows_[&window.model()] = &window; }
    void detach(DialogWindow& window) { windows_.erase(&window.model()); }
    HWND window_of(const DialogModel* model) const;

private:
    std::map<const DialogModel*, DialogWindow*> windows_;
};

} // namespace tavrik::win32
