// The blocking services of the dialog layer: message boxes, the beep, the
// open-file dialog, handing a file or web address to the desktop, repaint.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dialog/dialog_model.h"

namespace tavrik {

// OkCancelDamaged: whether to go on with a damaged file (a wrong checksum, a
// file cut short). Cancel is its default button, and a batch run answers it
// OK only when told to accept damaged files.
// OkCancelSafe: a question whose answer OK does what may harm the chip (a
// fuse change the guard would refuse). Cancel is its default button, and a
// batch run's --yes never answers it OK.
enum class MsgButtons { Ok, OkCancel, OkCancelDamaged, OkCancelSafe };
enum class MsgAnswer { Ok, Cancel };

inline bool has_cancel(MsgButtons buttons) { return buttons != MsgButtons::Ok; }
// Enter and Esc both answer Cancel.
inline bool cancel_is_default(MsgButtons buttons)
{
    return buttons == MsgButtons::OkCancelDamaged || buttons == MsgButtons::OkCancelSafe;
}

struct OpenFileRequest {
    std::string filter_label;    // shown to the user, e.g. "*.hex, *.eep, readback.txt"
    std::string filter_pattern;  // ';'-separated patterns, e.g. "*.hex;*.eep;readback.txt"
    std::string initial_dir;     // empty: no initial folder
    std::string title;
    bool save = false;           // a name to save under (it may be new; an old file is replaced)
};

// The procedure of a tool dialog: what it does when the dialog has been
// shown, and with each command of its controls (button clicks, check-box
// toggles after the box has toggled itself, and every notification of an
// edit box, by the control's id). Esc and the close box send the id 2.
struct DialogProcedure {
    std::function<void()> on_open;
    std::function<void(int id)> on_command;
};

// How far a run's pass has come: the share done, and the seconds it will
// still take at the pace so far (none before it can be told).
struct RunProgress {
    int percent = 0;
    std::optional<int> seconds_left;
};

// The progress of a pass that has reached `address` of the addresses
// 0..end after `elapsed_ms`.
RunProgress run_progress(int32_t address, int32_t end, uint32_t elapsed_ms);

class UiServices {
public:
    virtual ~UiServices() = default;
    // `owner` null: a box without owner window.
    virtual MsgAnswer message_box(const std::string& text, const std::string& caption,
                                  MsgButtons buttons, const DialogModel* owner) = 0;
    virtual void beep() = 0;
    // The chosen full path, or nothing when cancelled.
    virtual std::optional<std::string> open_file(const OpenFileRequest& request) = 0;
    // Hands a file or web address to the desktop's handler (never a command
    // shell). False when no handler could be started for it.
    virtual bool shell_open(const std::string& target) = 0;
    // Pushes the model to the screen at once.
    virtual void repaint(const DialogModel& dialog) = 0;
    // Shows `dialog` as a modal dialog owned by `owner` and runs it until its
    // procedure ends it; returns the end result. A dialog layer that cannot
    // show dialogs opens it, sends Cancel, and closes it if that did not.
    virtual int run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                           const DialogModel* owner);
    // A run's progress in `dialog`, shown beside its activity line where the
    // dialog layer can (until the command ends); nothing by default.
    virtual void show_progress(const DialogModel& /*dialog*/, const RunProgress& /*progress*/) {}
    // Whether the user asked, beside that progress, to stop the run.
    virtual bool stop_asked(const DialogModel& /*dialog*/) { return false; }
};

// shell_open of `target`; when no program could be started for it, a box
// says so (an error box rather than nothing happening at all).
void open_or_tell(UiServices& ui, const std::string& target);

// The services a dialog layer that shows real windows implements, declared
// once for the Qt and the Win32 one (each adds what it needs to find its
// windows).
#define TAVRIK_WINDOWED_UI_SERVICES                                                          \
    MsgAnswer message_box(const std::string& text, const std::string& caption,               \
                          MsgButtons buttons, const DialogModel* owner) override;            \
    void beep() override;                                                                    \
    std::optional<std::string> open_file(const OpenFileRequest& request) override;           \
    bool shell_open(const std::string& target) override;                                     \
    void repaint(const DialogModel& dialog) override;                                        \
    int run_dialog(DialogModel& dialog, const DialogProcedure& procedure,                    \
                   const DialogModel* owner) override

} // namespace tavrik
