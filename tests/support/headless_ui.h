// A dialog layer without a screen, for tests and scripted runs: it records
// every message box, beep, shell open and repaint, keeps the history of the
// texts that chosen controls showed at each repaint, and answers questions
// from a script.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialog/ui.h"

namespace tavrik {

struct RecordedMessageBox {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    bool owned;
    MsgAnswer answer;
};

struct RecordedDialog {
    int resource_id;
    bool owned;
    int result;
    bool left_open;  // the script ended without closing it; it was closed for it
};

// An open dialog as a test script drives it.
class ScriptedDialog {
public:
    ScriptedDialog(DialogModel& dialog, const DialogProcedure& procedure)
        : model(dialog), procedure_(procedure)
    {
    }
    // A click on control `id`; an auto check box or radio button takes its mark first.
    void press(int id);
    // Typing into edit `id`: `erase` characters at `pos` are replaced by
    // `text`, the caret stands after it, and the box notifies the dialog.
    void type(int id, std::size_t pos, std::size_t erase, const std::string& text);
    // Moves the caret to `pos` of edit `id` and notifies the dialog.
    void put_caret(int id, std::size_t pos);

    DialogModel& model;

private:
    const DialogProcedure& procedure_;
};

using DialogScript = std::function<void(ScriptedDialog&)>;

struct ControlSnapshot {
    std::string text;
    bool enabled;
};

class HeadlessUi : public UiServices {
public:
    MsgAnswer message_box(const std::string& text, const std::string& caption, MsgButtons buttons,
                          const DialogModel* owner) override;
    void beep() override { ++beeps; }
    std::optional<std::string> open_file(const OpenFileRequest& request) override;
    bool shell_open(const std::string& target) override
    {
        shell_opens.push_back(target);
        return viewer_starts;
    }
    void repaint(const DialogModel& dialog) override;
    int run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                   const DialogModel* owner) override;

    // Scripts for the dialogs that open, in order; a dialog without one is
    // sent Cancel and closed.
    void script_dialog(DialogScript script) { dialog_scripts_.push_back(std::move(script)); }

    // Answers for OK/Cancel boxes in order; when the script runs dry the
    // default answer is given.
    void answer(MsgAnswer a) { answers_.push_back(a); }
    MsgAnswer default_answer = MsgAnswer::Ok;
    // Paths for the open-file dialog in order; nothing left means cancelled.
    void choose_file(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    // Controls whose text history is kept at each repaint (changes only).
    void watch(int control_id) { watched_.push_back(control_id); }
    // Called inside every message box, for tests that act while a box is open.
    std::function<void(const RecordedMessageBox&)> on_message_box;
    // Called at every repaint, for tests that look at the world mid-command.
    std::function<void()> on_repaint;

    const std::vector<ControlSnapshot>& history(int control_id) const;
    std::vector<std::string> texts(int control_id) const;

    std::vector<RecordedMessageBox> boxes;
    std::vector<RecordedDialog> dialogs;
    std::vector<OpenFileRequest> file_requests;
    std::vector<std::string> shell_opens;
    bool viewer_starts = true;  // false: no program can be started for a shell_open
    int beeps = 0;
    int repaints = 0;

private:
    std::deque<MsgAnswer> answers_;
    std::deque<std::optional<std::string>> files_;
    std::deque<DialogScript> dialog_scripts_;
    std::vector<int> watched_;
    std::vector<std::pair<int, std::vector<ControlSnapshot>>> histories_;
};

} // namespace tavrik
