#include "cli/console_ui.h"

#include <string_view>

#include "tavrik/resources/main_window.h"

namespace tavrik::cli {

bool is_last_file_offer(const std::string& text, const std::string& caption, MsgButtons buttons)
{
    const std::string_view head = "Open '";
    const std::string_view tail = "' ?";
    return buttons == MsgButtons::OkCancel && caption == "Tavrik" &&
           text.size() >= head.size() + tail.size() && text.starts_with(head) &&
           text.ends_with(tail);
}

MsgAnswer ConsoleUi::message_box(const std::string& text, const std::string& caption,
                                 MsgButtons buttons, const DialogModel*)
{
    if (starting_ && is_last_file_offer(text, caption, buttons))
        return MsgAnswer::Ok;

    MsgAnswer answer = MsgAnswer::Ok;
    if (buttons == MsgButtons::OkCancel)
        answer = yes_ ? MsgAnswer::Ok : MsgAnswer::Cancel;

    connection_may_have_ended({});
    progress_.break_line();
    // Captions such as "Info:" bring their own colon; a box without caption
    // shows its text alone.
    if (!caption.empty())
        err_ << caption << (caption.back() == ':' ? " " : ": ");
    err_ << text;
    if (text.empty() || text.back() != '\n')
        err_ << '\n';
    if (buttons == MsgButtons::OkCancel)
        err_ << (answer == MsgAnswer::Ok ? "  -> answered OK (--yes)\n"
                                         : "  -> answered Cancel (--yes answers OK)\n");
    err_.flush();
    boxes_.push_back({text, caption, buttons, answer});
    return answer;
}

std::optional<std::string> ConsoleUi::open_file(const OpenFileRequest&)
{
    auto f = std::move(file_);
    file_.reset();
    return f;
}

void ConsoleUi::repaint(const DialogModel& dialog)
{
    if (!dialog.has_control(id::kActivityLine))
        return;
    const std::string& raw = dialog.text(id::kActivityLine);
    std::string text = trim_activity(raw);
    if (activity_.empty() || activity_.back() != text)
        activity_.push_back(text);
    connection_may_have_ended(text);
    if (silent_)
        return;

    RunContext run;
    if (state_) {
        run.flash_words = state_->FlashWords;
        run.eeprom_bytes = state_->EepromBytes;
        run.eeprom_file = state_->EepromFile;
        run.verify_only = state_->VerifyOnly;
    }
    run.flash_file_words = flash_file_words_;
    run.eeprom_file_bytes = eeprom_file_bytes_;
    progress_.show(raw, run);
}

void ConsoleUi::connection_may_have_ended(const std::string& activity_text)
{
    if (activity_text == "connecting....") {
        connecting_ = true;
        return;
    }
    if (!connecting_)
        return;
    connecting_ = false;
    if (connection_end_)
        connection_end_();
}

int ConsoleUi::run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                          const DialogModel*)
{
    constexpr int kCancel = 2;
    constexpr int kClosedUnanswered = 0;
    if (procedure.on_open)
        procedure.on_open();
    DialogScript script = std::move(dialog_script_);
    dialog_script_ = nullptr;
    if (script && !dialog.ended()) {
        script(dialog, [&](int id) {
            if (dialog.has_control(id) && dialog.control(id).kind == ControlKind::AutoCheckBox)
                dialog.set_checked(id, !dialog.checked(id));
            procedure.on_command(id);
        });
    }
    if (!dialog.ended())
        procedure.on_command(kCancel);
    if (!dialog.ended())
        dialog.end(kClosedUnanswered);
    return dialog.end_result();
}

void ConsoleUi::mark_command()
{
    boxes_.clear();
    activity_.clear();
}

} // namespace tavrik::cli
