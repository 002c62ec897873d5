#include "avr/connection.h"
#include "avr/device_list.h"
#include "avr/held_connection.h"
#include "avr/instructions.h"
#include "portio/com_adapter.h"
#include "portio/link.h"
#include "tavrik/app/commands.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

void cmd_check(AppState& s)
{
    s.MainWindow = s.window.get();
    s.MainWindow->set_text(id::kDevId, "  ");
    s.MainWindow->set_text(id::kActivityLine, "  ");
    enable_activity_line(s, true);
    repaint(s);
    s.MainWindow->enable(id::kDeviceBox, false);
    s.MainWindow->set_checked(id::kAutodetection, true);

    const bool saved = s.IgnoreDeviceCode;
    s.IgnoreDeviceCode = false;
    const int result = connect_target(s);
    s.IgnoreDeviceCode = saved;
    if (!step_done(s, result))
        return;
    if (lookup_device(s) == 0) {
        show_ok(s);
        return;
    }
    refuse(s, "Unknown devicecode!", "Tavrik:");
    s.MainWindow->set_text(id::kActivityLine, "  ");
    enable_activity_line(s, false);
    repaint(s);
}

void cmd_autodetection(AppState& s)
{
    s.MainWindow = s.window.get();
    if (!s.MainWindow->checked(id::kAutodetection)) {
        s.IgnoreDeviceCode = true;
        // Cleared in both branches, so a device found under the former mode no longer counts.
        s.DeviceFound = false;
        s.MainWindow->enable(id::kDeviceBox, true);
    } else {
        s.IgnoreDeviceCode = false;
        s.DeviceFound = false;
        s.MainWindow->enable(id::kDeviceBox, false);
    }
    repaint(s);
}

void cmd_reset_run(AppState& s)
{
    start_command(s, " ");
    if (!step_done(s, detect_com_adapter(s)) || !step_done(s, lines_low(s)))
        return;
    wait_ms(s, 100);
    if (!step_done(s, release_target(s)))
        return;
    show_ok(s);
}

void cmd_erase_all(AppState& s)
{
    s.MainWindow = s.window.get();
    s.MainWindow->set_text(id::kActivityLine, "  ");
    repaint(s);
    if (ask(s, "This Command Deletes Memory!", "Warning!", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    enable_activity_line(s, true);
    repaint(s);
    // A locked chip (2) is what the erase is for.
    const int before = connect_target(s);
    if (before == 1 || (before == 0 && require_answer(s) != 0)) {
        report_failure(s);
        return;
    }
    chip_erase(s);
    // A held connection brings the chip back as it needs (held_connection.h).
    if (!connection_held(s))
        reset_pulse_short(s);
    int after = connect_target(s);
    if (after == 2)
        s.ErrorText = "Disable Codeprotection failed!";
    // A chip that has not answered since the erase has not been seen erased.
    if (after == 0)
        after = require_answer(s);
    // A chip that does not answer after the erase has not shown that it is
    // erased; one still locked has failed to be erased, not been found locked.
    if (!step_done(s, after == 2 ? 1 : after))
        return;
    show_ok(s);
}

void cmd_read_signature(AppState& s)
{
    s.MainWindow = s.window.get();
    connect_target(s);
    read_signature(s);
    s.MainWindow->set_text(id::kActivityLine, "  ");
    ask(s, s.DeviceInfoText, "Info:");
    s.outcome.note(OutcomeKind::Ok);
    s.outcome.no_echo = !s.EchoReceived;
}

} // namespace tavrik
