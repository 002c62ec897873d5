// Connecting to the target: reset, programming enable, signature, lookup in
// the device list, the judgement and the resynchronisation.
#pragma once

#include "avr/avr_state.h"

namespace tavrik {

// 0 connected, 1 failed (ErrorText), 2 device locked (ErrorText).
int connect_target(AvrState& s);
// Reads the signature bytes, builds DeviceIdText and DeviceInfoText, looks
// the device up; returns PartFamily.
int read_signature(AvrState& s);
// Programming Enable with SCK pulses, at most 35 tries; returns the echo byte.
int sync_retry(AvrState& s);

} // namespace tavrik
