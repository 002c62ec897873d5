// The main window's own operations and the commands of the tester, used by
// its command handler and start-up.
#pragma once

#include <string>

#include "sondel/tester_state.h"

namespace tavrik::sondel {

void repaint(TesterState& s);
void set_interface_field(TesterState& s, const std::string& text);
void enable_interface_field(TesterState& s, bool on);

void clear_line_buttons(TesterState& s);
void select_pic_side(TesterState& s);
void select_avr_side(TesterState& s);
void show_line_error(TesterState& s);

// Probes the PIC interface in PicInterface with its name in the interface
// field; 0 when it answered or there is none to probe, 1 when it did not.
int probe_pic_interface(TesterState& s);
// Whether `name` is the name of one of the COM items of the Port menu.
bool names_com_item(const std::string& name);
// Checks the Port item of PortName (none when no item matches) and applies it.
void apply_port_name(TesterState& s);

// Commands
void cmd_line(TesterState& s, int command);
void cmd_read_line(TesterState& s, int command);
void cmd_in_out_mode(TesterState& s);
void cmd_pic_side(TesterState& s);
void cmd_avr_side(TesterState& s);
void cmd_choose_parallel_port(TesterState& s, int item_id);
void cmd_choose_com_port(TesterState& s, int item_id);
void cmd_new_versions(TesterState& s);
void cmd_about(TesterState& s);
void cmd_exit(TesterState& s);

// The "Parallelport Interface" dialog, run modally over the main window.
void run_interface_dialog(TesterState& s);

} // namespace tavrik::sondel
