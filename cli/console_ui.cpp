#include "cli/console_ui.h"

#include "tavrik/resources/main_window.h"

namespace tavrik::cli {

MsgAnswer ConsoleUi::message_box(const std::string& text, const std::string& caption,
                                 MsgButtons buttons, const DialogModel*)
{
    MsgAnswer answer = MsgAnswer::Ok;
    if (buttons == MsgButtons::OkCancel)
        answer = yes_ ? MsgAnswer::Ok : MsgAnswer::Cancel;
    // --yes never goes on with a damaged file: only --accept-damaged does.
    if (buttons == MsgButtons::OkCancelDamaged)
        answer = accept_damaged_ ? MsgAnswer::Ok : MsgAnswer::Cancel;
    // Nor does it answer a question that guards the chip.
    if (buttons == MsgButtons::OkCancelSafe)
        answer = MsgAnswer::Cancel;

    connection_ended();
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
    if (buttons == MsgButtons::OkCancelDamaged)
        err_ << (answer == MsgAnswer::Ok ? "  -> answered OK (--accept-damaged)\n"
                                         : "  -> answered Cancel (a damaged file is used only with "
                                           "--accept-damaged; --yes does not)\n");
    if (buttons == MsgButtons::OkCancelSafe)
        err_ << "  -> answered Cancel (--yes does not answer this question)\n";
    err_.flush();
    return answer;
}

void ConsoleUi::show_error(const std::string& text, const std::string& caption)
{
    message_box(text, caption, MsgButtons::Ok, nullptr);
}

void ConsoleUi::note(const std::string& text)
{
    // Each connection of a run finds the same: said once.
    if (!notes_.insert(text).second)
        return;
    progress_.break_line();
    err_ << "tavrik-cli: " << text << '\n';
}

bool ConsoleUi::ask(const std::string& text, const std::string& caption)
{
    // A verify that --yes lets pass may meet millions of mismatches: the
    // first few are shown, the others only counted (the run's note gives
    // their number).
    if (yes_ && text.rfind(kMismatchStart, 0) == 0 && ++mismatches_asked_ > kShownMismatches) {
        if (mismatches_asked_ == kShownMismatches + 1) {
            progress_.break_line();
            err_ << "  (further mismatches are answered OK (--yes) without being shown)\n";
        }
        return true;
    }
    return message_box(text, caption, MsgButtons::OkCancel, nullptr) == MsgAnswer::Ok;
}

DialogModel* ConsoleUi::main_window() const { return state_ ? state_->MainWindow : nullptr; }

void ConsoleUi::activity(const std::string& text) { reported_activity(text, std::nullopt); }

void ConsoleUi::progress(const std::string& text, int32_t address)
{
    reported_activity(text, address);
}

// Shown as the window shows it: only while the main window is open.
void ConsoleUi::reported_activity(const std::string& text, std::optional<int> address)
{
    DialogModel* window = main_window();
    if (!window)
        return;
    window->set_text(id::kActivityLine, text);
    show_activity_line(text, address);
}

void ConsoleUi::device_id(const std::string& text)
{
    DialogModel* window = main_window();
    if (window && window->has_control(id::kDevId))
        window->set_text(id::kDevId, text);
}

void ConsoleUi::end_program()
{
    if (DialogModel* window = main_window())
        window->end(1);
}

bool ConsoleUi::program_ending() const
{
    const DialogModel* window = main_window();
    return window && window->ended();
}

std::optional<std::string> ConsoleUi::open_file(const OpenFileRequest&)
{
    // A moved-from optional still holds a value, hence the reset: a second request gets nullopt.
    auto f = std::move(file_);
    file_.reset();
    return f;
}

void ConsoleUi::repaint(const DialogModel& dialog)
{
    if (dialog.has_control(id::kActivityLine))
        show_activity_line(dialog.text(id::kActivityLine));
}

void ConsoleUi::show_activity_line(const std::string& raw, std::optional<int> address)
{
    shown_text_ = trim_activity(raw);
    // A repaint of the same text does not end the connection.
    if (connecting_ && shown_text_ != connecting_text_)
        connection_ended();
    if (silent_)
        return;

    RunContext run;
    if (state_) {
        run.flash_words = state_->FlashWords;
        run.eeprom_bytes = state_->EepromBytes;
        run.eeprom_file = state_->EepromFile;
        run.verify_only = state_->VerifyOnly;
    }
    run.reading = command_reads_;
    if (state_ && state_->platform && state_->platform->clock)
        run.now_ms = state_->platform->clock->shown_tick_count();
    run.flash_file_words = flash_file_words_;
    run.eeprom_file_bytes = eeprom_file_bytes_;
    progress_.show(raw, run, address);
}

// Without a main window the connection's activity was not shown either.
void ConsoleUi::connecting()
{
    if (!main_window())
        return;
    connecting_ = true;
    connecting_text_ = shown_text_;
}

void ConsoleUi::connection_ended()
{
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

} // namespace tavrik::cli
