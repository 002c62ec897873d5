// Connecting to the target: reset, programming enable, signature, lookup in
// the device list, the judgement and the resynchronisation.
#pragma once

#include "avr/avr_state.h"

namespace tavrik {

// 0 connected, 1 failed (ErrorText), 2 device locked (ErrorText). While a
// connection is held for several commands (held_connection.h) it is reused.
int connect_target(AvrState& s);
// With Autodetection off a connection is taken without an answer. A command
// about to change the chip goes on only when something answered: the echo of
// Programming Enable or a listed signature. 0 then; otherwise 1 with
// "No Connection!" and the signature lines in ErrorText, since commands sent
// into silence either reach no chip or one whose MISO is lost, which would be
// erased or written with nothing to show whether it took it.
int require_answer(AvrState& s);
// Reads the signature bytes, builds DeviceIdText and DeviceInfoText, looks
// the device up; returns PartFamily.
int read_signature(AvrState& s);
// Programming Enable, an SCK pulse after each that is not echoed, at most 35
// tries; returns the echo byte of the last one.
int sync_retry(AvrState& s);

} // namespace tavrik
