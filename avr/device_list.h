// The device list file tavrik.ini: read and parsed whenever the program
// needs it (the device choice at start, the current entry at each lookup),
// the device choice filled from it, and an entry made current by name or
// signature.
#pragma once

#include <optional>

#include "avr/avr_state.h"
#include "avr/device_entry.h"
#include "platform/text_file.h"

namespace tavrik {

inline constexpr const char* kDeviceListFile = "tavrik.ini";

// Reads the next line of `file` into LineBuffer by the list's line rules
// (ListLineReader); 0 for a line, -1 at the end.
int read_list_line(AvrState& s, TextFile& file);
// At program start: checks the file can be opened for update, fills the
// device choice and chooses its first entry; ends the program otherwise.
void device_list_startup(AvrState& s);
void fill_device_list(AvrState& s);
// 0 when an entry matched (it is then CurrentDevice and its values are
// current), 1 otherwise.
int lookup_device(AvrState& s);

// The list as it is now, nothing current changes; empty when the list
// cannot be opened.
ListedDevices listed_devices(AvrState& s);
// The FLASH bytes of the part a command will meet, as far as it is known
// before connecting: the part found at the last connection, else the part
// chosen in the device box (autodetection off), else (autodetection on) the
// largest part of the list, since any of them may answer; none when the
// list names no size.
std::optional<int32_t> expected_flash_bytes(AvrState& s);

} // namespace tavrik
