// Fast timing's target clock from the chip's own clock fuses: a chip on an
// internal RC oscillator runs at a known frequency, so its bits can be as
// short as that frequency allows rather than the 1 MHz assumed.
#pragma once

#include "avr/avr_state.h"

namespace tavrik {

// In fast timing without a clock the user gave: TargetClockHz back to the
// assumed 1 MHz, then, for a known page-mode part, the bytes that hold its
// CKSEL and CKDIV8 read (each twice, to agree); an internal RC oscillator's
// frequency (divided by 8 with CKDIV8 programmed) becomes TargetClockHz and
// TargetClockSetting says it. Any other clock source, or a read that does
// not agree, keeps the 1 MHz.
void take_target_clock_from_fuses(AvrState& s);

} // namespace tavrik
