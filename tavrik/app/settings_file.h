// tavrik.cfg: a fixed-offset settings file in the start directory. Every
// access opens the file, works on one field in place and closes it again.
#pragma once

#include "tavrik/app/app_state.h"

namespace tavrik {

inline constexpr const char* kSettingsFile = "tavrik.cfg";
inline constexpr long kSettingsReservedOffset = 303;
// Longest current-file path that still leaves the reserved region intact.
inline constexpr std::size_t kMaxStoredPathLength = 250;

// Start-up reading: PortName (defaulted and written back), SpeedLevel and
// the one checked Speed item. The current directory is the start directory.
void settings_read_at_startup(AppState& s);

class TextFile;
// Opens tavrik.cfg in the start folder for an update of a field in place;
// false (and nothing opened) where this program only reads the file or the
// file cannot be opened.
bool settings_open_for_update(AppState& s, TextFile& file);
// Fast timing is kept as 'F' in the speed's place; the classic speed level
// it runs the remaining speed-scaled waits at.
inline constexpr char kFastSpeedChar = 'F';
inline constexpr int kFastSpeedLevel = 3;

// Speed digit at offset 6 (in the start directory), 'F' for fast timing;
// nothing without StoreChoices.
void settings_store_speed(AppState& s);
// File Open: CR LF at 27 and '1' at 29. False when the file cannot be opened.
bool settings_mark_file_selected(AppState& s);
// adopt_current_file: CR LF at 30, then the path, a zero byte and 20 blanks
// at 32. 0 done; 1 with "Open Error 'tavrik.cfg'!" in ErrorText.
int settings_store_current_path(AppState& s);
// Command-line mode: the path, a zero byte and 20 blanks at 32, in the
// current directory. 0 done; 1 with "Open Error 'tavrik.cfg'!".
int settings_store_command_line_path(AppState& s);
// Start-up offer: reads the stored path into CurrentFilePath and the
// character at 29 into `selected` (0 when absent). False when the file
// cannot be opened.
bool settings_read_stored_file(AppState& s, int& selected);
// Start-up offer declined: '0' at 29.
void settings_decline_stored_file(AppState& s);
// End of the program: PortName at 0 and the manual-selection byte at 7;
// nothing without StoreChoices.
void settings_write_at_exit(AppState& s);

} // namespace tavrik
