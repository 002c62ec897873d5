// What a connection found, said in one line: the listed part and its
// signature ("ATmega8 (1E 93 07)"), or the signature of a part the device
// list does not know; and the guard that keeps a --device choice from being
// used on a chip of another listed part.
#pragma once

#include <string>

#include "avr/avr_state.h"
#include "avr/device_list.h"

namespace tavrik::cli {

// "1E 93 07": the three signature bytes of the last reading.
std::string signature_text(const AvrState& s);
// True when the signature names a real part (family 0x90..0x98, 1 KB to 256 KB).
bool signature_names_a_part(const AvrState& s);
// The line for the user; empty when the chip gave no signature of a part
// (no answer, locked, erased).
std::string identity_text(const AvrState& s, const ListedDevices& devices);
// The listed part the chip's signature belongs to when that is not
// `chosen` (a device box entry); empty when the chip is `chosen`, unlisted
// or gave no signature of a part.
std::string other_listed_part(const AvrState& s, const ListedDevices& devices,
                              const std::string& chosen);

} // namespace tavrik::cli
