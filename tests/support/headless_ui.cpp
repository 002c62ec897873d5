/*
 * Stands in for the user at a dialog layer. Answers, file choices and dialog scripts wait in
 * queues that are used up from the front, and what the program showed is appended to records a
 * test reads afterwards. Control texts enter the histories at repaints, so a text replaced between
 * two repaints leaves no trace.
 */
#include "support/headless_ui.h"

#include <algorithm>

namespace tavrik {

MsgAnswer HeadlessUi::message_box(const std::string& text, const std::string& caption,
                                  MsgButtons buttons, const DialogModel* owner)
{
    MsgAnswer a = MsgAnswer::Ok;
    // A box without a Cancel button returns Ok and leaves the queued answers for later boxes.
    if (has_cancel(buttons)) {
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
        } else {
            a = default_answer;
        }
    }
    boxes.push_back({text, caption, buttons, owner != nullptr, a});
    if (on_message_box)
        on_message_box(boxes.back());
    return a;
}

std::optional<std::string> HeadlessUi::open_file(const OpenFileRequest& request)
{
    file_requests.push_back(request);
    if (files_.empty())
        return std::nullopt;
    auto f = files_.front();
    files_.pop_front();
    return f;
}

void HeadlessUi::repaint(const DialogModel& dialog)
{
    // The callback runs before the snapshots are taken, so the histories it sees end at the
    // previous repaint.
    ++repaints;
    if (on_repaint)
        on_repaint();
    for (int id : watched_) {
        if (!dialog.has_control(id))
            continue;
        const auto& c = dialog.control(id);
        std::vector<ControlSnapshot>* h = nullptr;
        for (auto& [hid, list] : histories_)
            if (hid == id)
                h = &list;
        if (!h) {
            histories_.push_back({id, {}});
            h = &histories_.back().second;
        }
        // A change of the enabled state alone also adds an entry, so neighbours may carry the same
        // text; texts() folds those.
        if (h->empty() || h->back().text != c.text || h->back().enabled != c.enabled)
            h->push_back({c.text, c.enabled});
    }
}

int HeadlessUi::run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                           const DialogModel* owner)
{
    constexpr int kCancel = 2;
    if (procedure.on_open)
        procedure.on_open();
    if (!dialog_scripts_.empty()) {
        // Taken off the queue before it runs, so a dialog opened from within the script gets the
        // next one.
        DialogScript script = std::move(dialog_scripts_.front());
        dialog_scripts_.pop_front();
        ScriptedDialog scripted(dialog, procedure);
        script(scripted);
    }
    bool left_open = false;
    if (!dialog.ended()) {
        left_open = true;
        procedure.on_command(kCancel);
    }
    // A procedure may ignore Cancel; ending with 0 here makes sure the dialog is closed before its
    // result is read.
    if (!dialog.ended())
        dialog.end(0);
    const int id = dialog.resource() ? dialog.resource()->id : 0;
    dialogs.push_back({id, owner != nullptr, dialog.end_result(), left_open});
    return dialog.end_result();
}

void ScriptedDialog::press(int id)
{
    // The mark changes first, so the procedure already sees the new state.
    if (model.has_control(id))
        model.take_own_click(id);
    procedure_.on_command(id);
}

void ScriptedDialog::type(int id, std::size_t pos, std::size_t erase, const std::string& text)
{
    ControlState& c = model.control(id);
    // A position past the end becomes an append: on "abc", typing "x" at 5 gives "abcx" with the
    // caret at 4. The replace itself limits `erase` to what is left.
    pos = std::min(pos, c.text.size());
    c.text.replace(pos, erase, text);
    c.caret = c.sel_start = c.sel_end = pos + text.size();
    c.modified = true;
    procedure_.on_command(id);
}

void ScriptedDialog::put_caret(int id, std::size_t pos)
{
    ControlState& c = model.control(id);
    c.caret = c.sel_start = c.sel_end = std::min(pos, c.text.size());
    procedure_.on_command(id);
}

const std::vector<ControlSnapshot>& HeadlessUi::history(int control_id) const
{
    // Static, so the returned reference stays valid for a control that has no history.
    static const std::vector<ControlSnapshot> empty;
    for (const auto& [hid, list] : histories_)
        if (hid == control_id)
            return list;
    return empty;
}

std::vector<std::string> HeadlessUi::texts(int control_id) const
{
    std::vector<std::string> out;
    for (const auto& s : history(control_id))
        if (out.empty() || out.back() != s.text)
            out.push_back(s.text);
    return out;
}

} // namespace tavrik
