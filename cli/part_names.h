// The short part names avrdude users type (m8, m328p, t85, 2313) for the
// parts of the device list, and the --help list of the parts.
#pragma once

#include <string>

#include "avr/device_entry.h"

namespace tavrik::cli {

// "m328p" of "ATmega328P", "t85" of "ATtiny85", "2313" of "AT90S2313";
// empty for a name of another family.
std::string short_part_name(const std::string& name);
// Whether `given` (typed with --device, case ignored) is the listed line's
// name, or a part the line names (ATmega8A on ATmega8/8A) or its short name.
bool names_part(const std::string& given, const std::string& listed);
// The short names of the parts a line names, joined by '/' ("m8/m8a");
// empty when none has one.
std::string short_line_name(const std::string& listed);
// The parts of the list with their short names, a few to a line, for --help.
std::string part_list_text(const ListedDevices& devices);
// The part list of --help from the device list at `path`, with its heading;
// empty when the list cannot be read or lists no part.
std::string part_list_help(const std::string& path);

} // namespace tavrik::cli
