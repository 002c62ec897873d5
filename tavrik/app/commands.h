// The main window's commands and the services they share.
#pragma once

#include <string>

#include "tavrik/app/app_state.h"

namespace tavrik {

// Command endings and steps shared by the commands. Each notes what the
// command came to in s.outcome.
// The second a result text stays before the activity line is disabled (none
// in fast timing in a batch run, see SkipResultHolds).
void hold_result(AppState& s);
// "OK" on the activity line for a second: the command succeeded.
void show_ok(AppState& s);
// The failure in ErrorText in the "Error" box; the activity line and the
// Current File box are switched off. `kind` is what the command came to.
void report_failure(AppState& s, OutcomeKind kind = OutcomeKind::Failed);
// A run the user stopped: the box "Stopped" says what the chip or the dump
// now holds (`text`).
void report_stop(AppState& s, const std::string& text);
// A step's result (0 success, 1 failure, 2 locked device): true for 0, so the
// command goes on; otherwise the failure is reported and the command stops.
bool step_done(AppState& s, int result);
// What a step's result other than 0 makes of the command: 2 a locked device.
OutcomeKind failure_kind(int result);
// connect_target as such a step.
bool connected(AppState& s);
void repaint(AppState& s);
// Sets the activity line's text as it stands (no cut, no blanks) and repaints.
void set_activity_line(AppState& s, const std::string& text);
void enable_activity_line(AppState& s, bool on);
void enable_current_file_box(AppState& s, bool on);
// Start of a command: MainWindow set, activity line `blanks`, enabled, repaint.
void start_command(AppState& s, const char* blanks = "  ");
// A box without owner; a question answered Cancel is the command's outcome.
MsgAnswer ask(AppState& s, const std::string& text, const std::string& caption,
              MsgButtons buttons = MsgButtons::Ok);
// A box that refuses the command: it has failed.
void refuse(AppState& s, const std::string& text, const std::string& caption);
// The default sound of a successful run.
void default_sound(AppState& s);
// Shows CurrentFileName in the Current File box for a second.
void flash_current_file_name(AppState& s);

// Device commands
void cmd_check(AppState& s);
void cmd_autodetection(AppState& s);
void cmd_reset_run(AppState& s);
void cmd_erase_all(AppState& s);
void cmd_read_signature(AppState& s);

// Port, speed and help commands
void cmd_choose_parallel_port(AppState& s, int item_id);
void cmd_choose_com_port(AppState& s, int item_id);
void cmd_choose_speed(AppState& s, int level);
// Speed > Rescue clock: the square wave on the parallel adapter's D2 on or
// off for the commands from now on (not stored); refused on a COM port.
void cmd_toggle_rescue_clock(AppState& s);
// Fast (datasheet) timing, stored as the speed is.
void cmd_choose_fast(AppState& s);
void cmd_help_topics(AppState& s);
// Hands "tavrik-hlp.htm" of the current folder to the desktop, or says
// "tavrik-hlp.htm not found!" in a box without owner; with a section, as a
// file: URL that opens the page there.
void open_help_page(AppState& s, const std::string& section = {});
void cmd_new_version(AppState& s);
void cmd_about(AppState& s);
void cmd_exit(AppState& s);
// Puts the one check mark of the Port menu on `PortName`'s item and sets
// PortBase and ComPortSelected; nothing is checked when the name matches none.
void apply_port_name(AppState& s);

// File selection
int choose_file(AppState& s);
int adopt_current_file(AppState& s);
void cmd_file_open(AppState& s);
// At start: the file tavrik.cfg marks as selected, offered with "Open '...' ?".
void restore_last_file(AppState& s);

// File commands
void cmd_read(AppState& s);
void cmd_write(AppState& s);
void cmd_verify(AppState& s);
void cmd_bulk_erase(AppState& s);
void cmd_toggle_eep_after_hex(AppState& s);
// "Program fuses from ELF file": Write of an ELF file writes its fuses and lock byte too.
void cmd_toggle_fuses_from_file(AppState& s);
// File > "Save read-back as...": the last Readback.txt as HEX, S-records or
// a binary (and its EEPROM beside it), by the name chosen.
void cmd_save_readback_as(AppState& s);
void command_line_mode(AppState& s, const std::string& argument);

} // namespace tavrik
