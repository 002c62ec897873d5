// The "Parallelport Interface" dialog: the PIC adapter and its Vpp switch
// on the parallel port, applied as they are clicked; OK and the close box
// both confirm the choice with a probe of the adapter.
#include "dialog/ui.h"
#include "sondel/line_actions.h"
#include "sondel/resources/tester_window.h"
#include "sondel/tester_port.h"
#include "sondel/window_ops.h"

namespace tavrik::sondel {

namespace {

// The Vpp choice matters to the P16PRO interfaces alone; the AN589 column of the line table does
// not depend on it.
void enable_vpp_choice(DialogModel& d, bool on)
{
    d.enable(id::kVppD3, on);
    d.enable(id::kVppD4, on);
}

// Shows the stored choice. With PicInterface '0' no interface is checked and the Vpp buttons are
// disabled, yet the stored Vpp switch is still marked, so it reappears when a P16PRO is picked.
void init_dialog(const TesterState& s, DialogModel& d)
{
    switch (s.PicInterface) {
    case '1':
        d.set_checked(id::kAn589, true);
        enable_vpp_choice(d, false);
        break;
    case '2':
        d.set_checked(id::kP16ProNonInverted, true);
        enable_vpp_choice(d, true);
        break;
    case '3':
        d.set_checked(id::kP16ProInverted, true);
        enable_vpp_choice(d, true);
        break;
    default:
        d.set_checked(id::kAn589, false);
        enable_vpp_choice(d, false);
        break;
    }
    d.set_checked(id::kVppD3, s.VppSwitch == '3');
    d.set_checked(id::kVppD4, s.VppSwitch == '4');
}

// A failed probe is just a warning: the chosen PicInterface is kept and the dialog ends in both
// cases.
void confirm_interface(TesterState& s, DialogModel& d)
{
    enable_interface_field(s, true);
    if (probe_pic_interface(s) != 0) {
        // The data lines go back to input before the box opens, so they are not left as the probe
        // set them while the user reads it.
        drive_data_direction(s, true);
        s.platform->ui->message_box(s.PicInterface == '1' ? "No AN589 based Adaptor found" : "P16PRO not found",
                                    "WARNING!", MsgButtons::Ok, nullptr);
    }
    drive_data_direction(s, true);
    enable_interface_field(s, false);
    repaint(s);
    d.end(id::kOk);
}

// Each click goes straight into TesterState and there is no copy to restore, so closing the box
// keeps the last choice. Clicking "inverted buffers", for example, stores '3' and enables the Vpp
// pair.
void on_dialog_command(TesterState& s, DialogModel& d, int command)
{
    switch (command) {
    case id::kAn589:
        s.PicInterface = '1';
        enable_vpp_choice(d, false);
        break;
    case id::kP16ProNonInverted:
        s.PicInterface = '2';
        enable_vpp_choice(d, true);
        break;
    case id::kP16ProInverted:
        s.PicInterface = '3';
        enable_vpp_choice(d, true);
        break;
    case id::kVppD3: s.VppSwitch = '3'; break;
    case id::kVppD4: s.VppSwitch = '4'; break;
    case id::kOk:
    case id::kCancel: confirm_interface(s, d); break;
    default: break;  // "AVR direct": the AVR side always drives the port directly
    }
}

} // namespace

// The model lives in TesterState while the dialog is open. The procedure holds references to it
// and to the state, so the reset must come after run_dialog has returned.
void run_interface_dialog(TesterState& s)
{
    s.interface_dialog = std::make_unique<DialogModel>(interface_dialog_resource());
    DialogModel& d = *s.interface_dialog;
    init_dialog(s, d);
    const DialogProcedure procedure{.on_open = nullptr,
                                    .on_command = [&s, &d](int command) { on_dialog_command(s, d, command); }};
    s.platform->ui->run_dialog(d, procedure, s.MainWindow);
    s.interface_dialog.reset();
}

} // namespace tavrik::sondel
