// The device list file tavrik.ini: the device box is filled from it and the
// current device entry is looked up by name or by signature.
#pragma once

#include <string>
#include <vector>

#include "avr/avr_state.h"
#include "platform/text_file.h"

namespace tavrik {

inline constexpr const char* kDeviceListFile = "tavrik.ini";

// Reads the next line of `file` into LineBuffer; 0 for a line, -1 at the end.
int read_list_line(AvrState& s, TextFile& file);
// At window start: checks the file can be opened for update, fills the
// device box and selects its first entry; ends the main window otherwise.
void device_list_startup(AvrState& s);
void fill_device_list(AvrState& s);
// 0 when an entry matched (its values are then current), 1 otherwise.
int lookup_device(AvrState& s);

// A device line's name and its device code as written in the list.
struct ListedDevice {
    std::string name;
    std::string code;
};
// Every device line of the list, in file order; nothing current changes
// (only LineBuffer is used). Empty when the list cannot be opened.
std::vector<ListedDevice> listed_devices(AvrState& s);
// The name of the first listed device whose code matches the signature in
// `device_id` (DeviceIdText form); empty when none does.
std::string listed_name_of(const std::vector<ListedDevice>& devices, const std::string& device_id);

} // namespace tavrik
