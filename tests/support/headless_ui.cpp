#include "support/headless_ui.h"

namespace tavrik {

MsgAnswer HeadlessUi::message_box(const std::string& text, const std::string& caption,
                                  MsgButtons buttons, const DialogModel* owner)
{
    MsgAnswer a = MsgAnswer::Ok;
    if (buttons == MsgButtons::OkCancel) {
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
        if (h->empty() || h->back().text != c.text || h->back().enabled != c.enabled)
            h->push_back({c.text, c.enabled});
    }
}

const std::vector<ControlSnapshot>& HeadlessUi::history(int control_id) const
{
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
