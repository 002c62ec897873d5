/*
 * Keeps the tester window's model in step with the selected port and side: which controls are
 * enabled, which Port item is marked and what the interface field shows. Choosing a side sets the
 * controls first and then, with a parallel port, drives the data line to its input state.
 * apply_port_name can set ComPortSelected and PicInterface, which the side selection and the probe
 * read, so it has to run before them. Changing a control needs MainWindow set; repaint does
 * nothing without it.
 */
#include "sondel/window_ops.h"

#include <algorithm>

#include "dialog/ui.h"
#include "sondel/line_actions.h"
#include "sondel/resources/tester_window.h"
#include "sondel/tester_port.h"

namespace tavrik::sondel {

namespace {

// select_avr_side disables these by two ids and the range kMclr13V to kDataInLow, so a control
// added here must be covered there too.
constexpr int kPicOnlyControls[] = {id::kReadDataIn, id::kInOutMode, id::kMclr13V, id::kMclrLow,
                                    id::kClkHigh,    id::kClkLow,    id::kDataInHigh, id::kDataInLow};

void enable_range(TesterState& s, int first, int last, bool on)
{
    for (int id = first; id <= last; ++id)
        s.MainWindow->enable(id, on);
}

// Sets D0 and D2 (the data line's input state) and writes.
void data_line_to_input(TesterState& s) { drive_data_direction(s, true); }

void enable_xtal_lines(TesterState& s, bool on)
{
    s.MainWindow->enable(id::kXtalHigh, on);
    s.MainWindow->enable(id::kXtalLow, on);
}

} // namespace

void repaint(TesterState& s)
{
    if (s.MainWindow)
        s.platform->ui->repaint(*s.MainWindow);
}

void set_interface_field(TesterState& s, const std::string& text)
{
    s.MainWindow->set_text(id::kInterfaceField, text);
}

void enable_interface_field(TesterState& s, bool on) { s.MainWindow->enable(id::kInterfaceField, on); }

void clear_line_buttons(TesterState& s)
{
    for (int id = id::kFirstLineButton; id <= id::kLastLineButton; ++id)
        s.MainWindow->set_checked(id, false);
    s.MainWindow->set_checked(id::kXtalHigh, false);
    s.MainWindow->set_checked(id::kXtalLow, false);
}


void select_pic_side(TesterState& s)
{
    clear_line_buttons(s);
    enable_range(s, id::kResetHigh, id::kMisoLow, false);
    s.MainWindow->enable(id::kReadMiso, false);
    enable_xtal_lines(s, false);
    for (int id : kPicOnlyControls)
        s.MainWindow->enable(id, true);
    s.DataLineInput = true;
    if (!s.ComPortSelected)
        data_line_to_input(s);
}

void select_avr_side(TesterState& s)
{
    enable_range(s, id::kResetHigh, id::kMisoLow, true);
    s.MainWindow->enable(id::kReadMiso, true);
    // The COM adapters have no line for the rescue clock.
    enable_xtal_lines(s, !s.ComPortSelected);
    s.MainWindow->enable(id::kReadDataIn, false);
    s.MainWindow->enable(id::kInOutMode, false);
    enable_range(s, id::kMclr13V, id::kDataInLow, false);
    s.DataLineInput = true;
    if (!s.ComPortSelected)
        data_line_to_input(s);
}

void show_line_error(TesterState& s)
{
    enable_interface_field(s, true);
    repaint(s);
    // 81 blanks wipe the adapter name or activity text from the field before the box opens.
    set_interface_field(s, " " + std::string(80, ' '));
    repaint(s);
    std::string text = s.ErrorText;
    // Where the port back end knows why a port cannot be used, say so too.
    if (const std::string advice = s.platform->com->advice(); s.ComPortSelected && !advice.empty())
        text += "\n\n" + advice;
    s.platform->ui->message_box(text, "Error", MsgButtons::Ok, s.MainWindow);
    enable_interface_field(s, false);
    repaint(s);
}

int probe_pic_interface(TesterState& s)
{
    // The name is painted before the probe starts, because the probe waits for the lines to settle
    // at each step.
    switch (s.PicInterface) {
    case '1':
        set_interface_field(s, "AN589 based");
        repaint(s);
        return detect_an589(s);
    case '2':
    case '3':
        set_interface_field(s, s.PicInterface == '2' ? "P16PRO/non-inverted b." : "P16PRO/inverted b.");
        repaint(s);
        return detect_p16pro(s);
    default: return 0;
    }
}

bool names_com_item(const std::string& name)
{
    // A port base of 0 marks a COM item; parallel items carry their register address there.
    return std::ranges::any_of(kTesterPortItems, [&](const auto& p) { return p.base == 0 && name == p.name; });
}

void apply_port_name(TesterState& s)
{
    // Stays 0 when no item has the name, and the last loop then clears every mark.
    int checked_item = 0;
    for (const auto& p : kTesterPortItems) {
        if (s.PortName != p.name)
            continue;
        checked_item = p.id;
        if (p.base != 0) {
            s.PortBase = p.base;
        } else {
            s.ComPortSelected = true;
            // A COM port excludes a PIC adapter on the parallel port: with '0' probe_pic_interface
            // returns 0 without touching a port.
            s.PicInterface = '0';
            s.ComDeviceName = p.name;
        }
    }
    for (const auto& p : kTesterPortItems)
        s.MainWindow->check_menu(p.id, p.id == checked_item);
}

} // namespace tavrik::sondel
