// The EEPROM listing of the data window: the read-out, the text of one
// 11-character line per byte, and the guard that keeps the address part of
// the lines from being edited.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/dialog_model.h"
#include "tavrik/app/app_state.h"

namespace tavrik {

inline constexpr int32_t kListedEepromBytes = 2048;
inline constexpr std::size_t kListingLineLength = 11;  // "0000: FF " and CR LF

// Every EEPROM byte from 0 to EepromBytes - 1 as two hex digits.
std::string read_eeprom_hex(AppState& s);
// EepromText from the first min(EepromBytes, 2048) bytes read.
void format_eeprom_text(AppState& s);

// Empty when every line of the edited `listing` stands at its place: line i
// begins with address i, no line holds a second line joined to it, and none
// of the first `listed` lines is missing (a blank last line is the empty one
// after the final line break). Otherwise the refusal that names
// the first line that moved ("Line 0004 stands where 0003 belongs: nothing
// was written."), said before anything is written.
std::string moved_line_refusal(const std::string& listing, std::size_t listed);

// The lines of an edited listing that carry data: every line but a blank
// last one (the empty line after the final line break). A listing whose
// final line break was deleted still has its last byte counted.
std::size_t data_line_count(const std::string& listing);

// The edit guard, run on every notification of the listing box `id`: an
// edit of an address undoes every change not yet taken over, an accepted
// edit of the data digits is copied into `eeprom_text`.
void guard_listing_edit(DialogModel& dialog, int id, std::string& eeprom_text);

} // namespace tavrik
