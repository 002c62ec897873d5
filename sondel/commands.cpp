/*
 * Carries out the commands of the tester's main window. A control or menu id enters through
 * on_command, which lets one command run at a time, and dispatch hands it to the handler for its
 * group. The handlers share TesterState: they update the window's buttons, keep the chosen port,
 * side and data direction there, and leave the signal work to run_line_action and
 * drive_data_direction. Choosing a port comes first in effect, since ComPortSelected decides how
 * later line commands are carried out.
 */
#include <filesystem>

#include "build_settings.h"
#include "dialog/ui.h"
#include "platform/file_url.h"
#include "platform/os.h"
#include "platform/project_page.h"
#include "portio/com_adapter.h"
#include "portio/link.h"
#include "portio/port_io.h"
#include "sondel/line_actions.h"
#include "sondel/resources/tester_window.h"
#include "sondel/tester_app.h"
#include "sondel/tester_port.h"
#include "sondel/window_ops.h"

namespace tavrik::sondel {

namespace {

constexpr uint32_t kDetectionMessageMs = 1000;
// Tavrik's device list, which may name the project's page.
constexpr const char* kDeviceListName = "tavrik.ini";

// The other button of a PIC line pair.
int partner_of(int command)
{
    // Gives 0 for an id without a pair here, such as the AVR buttons, whose auto radio group
    // unchecks the others by itself.
    switch (command) {
    case id::kMclr13V: return id::kMclrLow;
    case id::kMclrLow: return id::kMclr13V;
    case id::kClkHigh: return id::kClkLow;
    case id::kClkLow: return id::kClkHigh;
    case id::kDataOutHigh: return id::kDataOutLow;
    case id::kDataOutLow: return id::kDataOutHigh;
    default: return 0;
    }
}

// An id outside the table yields the first entry, 0278, so the reference is valid for any
// argument; dispatch passes ids that are in the table.
const PortItem& port_item(int item_id)
{
    for (const auto& p : kTesterPortItems)
        if (p.id == item_id)
            return p;
    return kTesterPortItems[0];
}

void check_only_port_item(TesterState& s, int item_id)
{
    for (const auto& p : kTesterPortItems)
        s.MainWindow->check_menu(p.id, p.id == item_id);
}

void message(TesterState& s, const std::string& text, const std::string& caption)
{
    s.platform->ui->message_box(text, caption, MsgButtons::Ok, nullptr);
}

} // namespace

// The button is marked before the line is driven, so it stays marked when the action fails.
// Failure can come only from the adapter detection on a COM port; the parallel path returns 0.
void cmd_line(TesterState& s, int command)
{
    clear_line_buttons(s);
    s.MainWindow->set_checked(command, true);
    // The MCLR and CLK buttons are plain radio buttons, so checking one does not uncheck its
    // opposite.
    if (const int partner = partner_of(command)) {
        s.MainWindow->set_checked(partner, false);
        repaint(s);
    }
    int level = 0;
    if (run_line_action(s, command, level) != 0)
        show_line_error(s);
}

// Both level displays are cleared and repainted before the read, so after a failed detection
// neither shows a level left from an earlier read.
void cmd_read_line(TesterState& s, int command)
{
    const bool miso = command == id::kReadMiso;
    const int high = miso ? id::kMisoHigh : id::kDataInHigh;
    const int low = miso ? id::kMisoLow : id::kDataInLow;
    s.LastPortRead = 0;
    s.MainWindow->set_checked(low, false);
    s.MainWindow->set_checked(high, false);
    repaint(s);
    int level = 0;
    if (run_line_action(s, command, level) != 0) {
        show_line_error(s);
        return;
    }
    s.MainWindow->set_checked(level ? high : low, true);
    repaint(s);
}

void cmd_in_out_mode(TesterState& s)
{
    // The present direction is read before it is flipped. With DataLineInput true, to_output is
    // true: the Data-out buttons are enabled, the Data-in displays disabled, and DataLineInput
    // becomes false, which on the parallel port clears D0 and D2. On a COM port just the buttons
    // and the flag change.
    const bool to_output = s.DataLineInput;
    s.MainWindow->enable(id::kDataOutHigh, to_output);
    s.MainWindow->enable(id::kDataOutLow, to_output);
    s.MainWindow->enable(id::kDataInHigh, !to_output);
    s.MainWindow->enable(id::kDataInLow, !to_output);
    repaint(s);
    s.DataLineInput = !to_output;
    if (!s.ComPortSelected)
        drive_data_direction(s, s.DataLineInput);
}

void cmd_pic_side(TesterState& s)
{
    s.PicSideActive = true;
    select_pic_side(s);
}

void cmd_avr_side(TesterState& s)
{
    // On a COM port PicSideActive and the interface field keep their values before the side is
    // selected.
    if (!s.ComPortSelected) {
        s.PicSideActive = false;
        set_interface_field(s, " ");
        repaint(s);
    }
    select_avr_side(s);
}

void cmd_choose_parallel_port(TesterState& s, int item_id)
{
    // Tested before anything is changed, so a refusal leaves the previous port selected and
    // checked in the menu.
    if (!s.DirectPortAccess && !s.PortDriverLoaded) {
        message(s, missing_driver_message(s, TAVRIK_DRIVER_DOWNLOAD), "ERROR!");
        return;
    }
    clear_line_buttons(s);
    check_only_port_item(s, item_id);
    const PortItem& p = port_item(item_id);
    // The port must be settled before the dialog runs, because confirming the dialog probes the
    // adapter and writes the data lines.
    s.PortBase = p.base;
    s.ComPortSelected = false;
    s.PortName = p.name;
    com_close(s);
    run_interface_dialog(s);
}

void cmd_choose_com_port(TesterState& s, int item_id)
{
    const PortItem& p = port_item(item_id);
    // '0' means no parallel PIC interface; it selects the "none" column in line_actions.cpp if a
    // parallel port is used later.
    s.PicInterface = '0';
    check_only_port_item(s, item_id);
    s.ComPortSelected = true;
    s.PortName = p.name;
    s.ComDeviceName = p.name;
    com_close(s);
    // When detection fails the COM port stays selected and checked, and the next line command
    // tries the detection again.
    if (tester_detect_com_adapter(s) != 0) {
        show_line_error(s);
        return;
    }
    clear_line_buttons(s);
    enable_interface_field(s, true);
    set_interface_field(s, s.Kavix1 ? "Kavix1 detected" : "Kavix2 detected");
    repaint(s);
    // The field is repainted first, so the adapter's name is visible during the 1000 ms wait, then
    // it is disabled again.
    wait_ms(s, kDetectionMessageMs);
    enable_interface_field(s, false);
    repaint(s);
}

// The project's page named in tavrik.ini beside the tester, else the one the
// build names, else the help page's section on new versions: the one of the
// current folder, else the one in the program's folder.
void cmd_new_versions(TesterState& s)
{
    std::string problem;
    const std::string page = named_project_page(kDeviceListName, TAVRIK_MAKER_PAGE, problem);
    if (!problem.empty()) {
        message(s, problem, "Error");
        return;
    }
    if (!page.empty()) {
        open_or_tell(*s.platform->ui, page);
        return;
    }
    // The error_code overloads report a failure through ec instead of throwing, so an unusable
    // current folder leads to the program's folder.
    std::error_code ec;
    std::filesystem::path help = std::filesystem::absolute(kHelpPageFile, ec);
    if (ec || !std::filesystem::is_regular_file(help, ec))
        help = s.platform->os->beside_program(kHelpPageFile);
    if (help.empty() || !std::filesystem::is_regular_file(help, ec)) {
        message(s, "tavrik-hlp.htm not found!", "Error");
        return;
    }
    open_or_tell(*s.platform->ui, file_url(help.string(), kNewVersionsSection));
}

void cmd_about(TesterState& s) { message(s, about_text(), about_caption()); }

void cmd_exit(TesterState& s) { s.window->end(0); }

namespace {

void dispatch(TesterState& s, int command)
{
    switch (command) {
    case id::kMclr13V:
    case id::kMclrLow:
    case id::kClkHigh:
    case id::kClkLow:
    case id::kDataOutHigh:
    case id::kDataOutLow:
    case id::kResetHigh:
    case id::kResetLow:
    case id::kSckHigh:
    case id::kSckLow:
    case id::kMosiHigh:
    case id::kMosiLow:
    case id::kXtalHigh:
    case id::kXtalLow: cmd_line(s, command); return;
    case id::kReadDataIn:
    case id::kReadMiso: cmd_read_line(s, command); return;
    case id::kInOutMode: cmd_in_out_mode(s); return;
    case id::kPicSide: cmd_pic_side(s); return;
    case id::kAvrSide: cmd_avr_side(s); return;
    case id::kPort0278:
    case id::kPort0378:
    case id::kPort03BC: cmd_choose_parallel_port(s, command); return;
    case id::kCom1:
    case id::kCom2: cmd_choose_com_port(s, command); return;
    case id::kNewVersions: cmd_new_versions(s); return;
    case id::kAbout: cmd_about(s); return;
    case id::kExit:
    case id::kCancel: cmd_exit(s); return;
    default:
        // "Connection PC<-->AVR", the level displays and every other id do nothing.
        return;
    }
}

} // namespace

void on_command(TesterState& s, int command)
{
    // A command that arrives while another runs, for example during a message box or the detection
    // wait, is dropped and not queued. Once the window has ended, commands are ignored too.
    if (s.CommandRunning || main_window_ended(s))
        return;
    s.CommandRunning = true;
    // Set before dispatch because the handlers reach the window through MainWindow.
    s.MainWindow = s.window.get();
    dispatch(s, command);
    s.CommandRunning = false;
}

} // namespace tavrik::sondel
