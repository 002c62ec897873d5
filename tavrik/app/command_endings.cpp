#include "avr/avr_state.h"
#include "avr/connection.h"
#include "portio/link.h"
#include "tavrik/app/commands.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

constexpr const char* kFastFailureAdvice =
    "\n\nThis run used fast timing (Options > Speed > Fast): try it again at one of the "
    "classic speeds (very low, Low, Normal, High).";

} // namespace

void repaint(AppState& s)
{
    if (s.MainWindow)
        s.platform->ui->repaint(*s.MainWindow);
}

void set_activity_line(AppState& s, const std::string& text)
{
    s.MainWindow->set_text(id::kActivityLine, text);
    repaint(s);
}

void enable_activity_line(AppState& s, bool on) { s.MainWindow->enable(id::kActivityLine, on); }
void enable_current_file_box(AppState& s, bool on) { s.MainWindow->enable(id::kCurrentFile, on); }

void start_command(AppState& s, const char* blanks)
{
    s.MainWindow = s.window.get();
    s.MainWindow->set_text(id::kActivityLine, blanks);
    enable_activity_line(s, true);
    repaint(s);
}

MsgAnswer ask(AppState& s, const std::string& text, const std::string& caption, MsgButtons buttons)
{
    const MsgAnswer answer = s.platform->ui->message_box(text, caption, buttons, nullptr);
    if (has_cancel(buttons) && answer == MsgAnswer::Cancel)
        s.outcome.note(OutcomeKind::Cancelled);
    return answer;
}

void refuse(AppState& s, const std::string& text, const std::string& caption)
{
    ask(s, text, caption);
    s.outcome.note(OutcomeKind::Failed);
}

void default_sound(AppState& s) { s.platform->ui->beep(); }

void hold_result(AppState& s)
{
    if (!(s.FastTiming && s.SkipResultHolds))
        wait_ms(s, 1000);
}

void show_ok(AppState& s)
{
    s.outcome.note(OutcomeKind::Ok);
    set_activity_line(s, "OK");
    hold_result(s);
    enable_activity_line(s, false);
    repaint(s);
}

namespace {

// The failure box's text. Where the port back end knows why a COM port
// cannot be used (a device that does not exist, one in use, no access),
// the window's box says so too; tavrik-cli prints it after the run. A run
// in fast timing adds how to try the classic one.
std::string failure_text(const AppState& s)
{
    std::string text = s.ErrorText;
    // A run in fast timing may have failed for it: the user learns how to try the classic one.
    if (s.FastTiming)
        text += kFastFailureAdvice;
    if (s.reporter != &s.window_reporter || !s.ComPortSelected || !s.platform->com)
        return text;
    if (const std::string advice = s.platform->com->advice(); !advice.empty())
        text += "\n\n" + advice;
    return text;
}

} // namespace

void report_failure(AppState& s, OutcomeKind kind)
{
    s.outcome.note(kind);
    enable_activity_line(s, true);
    repaint(s);
    show_activity_text(s, " ");
    s.platform->ui->message_box(failure_text(s), "Error", MsgButtons::Ok, s.MainWindow);
    enable_activity_line(s, false);
    enable_current_file_box(s, false);
    repaint(s);
}

void report_stop(AppState& s, const std::string& text)
{
    s.outcome.note(OutcomeKind::Cancelled);
    enable_activity_line(s, true);
    repaint(s);
    show_activity_text(s, " ");
    s.platform->ui->message_box(text, "Stopped", MsgButtons::Ok, s.MainWindow);
    enable_activity_line(s, false);
    enable_current_file_box(s, false);
    repaint(s);
}

OutcomeKind failure_kind(int result) { return result == 2 ? OutcomeKind::Locked : OutcomeKind::Failed; }

bool step_done(AppState& s, int result)
{
    if (result == 0)
        return true;
    report_failure(s, failure_kind(result));
    return false;
}

bool connected(AppState& s) { return step_done(s, connect_target(s)); }

void flash_current_file_name(AppState& s)
{
    s.MainWindow->set_text(id::kCurrentFile, s.CurrentFileName);
    enable_current_file_box(s, true);
    repaint(s);
    wait_ms(s, 1000);
    enable_current_file_box(s, false);
    repaint(s);
}

} // namespace tavrik
