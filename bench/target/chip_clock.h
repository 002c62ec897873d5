// The clock a simulated chip runs from, as its clock fuses choose it at a
// power-up or RESET release. The bench has no crystal, no external RC and
// no clock generator: a chip set to any of them runs only from what reaches
// its XTAL1/CLKI pin.
#pragma once

#include <cstdint>
#include <string>

#include "bench/target/avr_parts.h"

namespace tavrik::sim {

struct ChipClock {
    // 0: the chip has no clock of its own and counts the edges on its clock pin.
    uint32_t hz = 0;
    // What the fuses chose, for the chip's log ("internal 128 kHz / 8").
    std::string source;
    // From the pin: how many clocks of the pin make one of the chip's (CKDIV8).
    uint32_t pin_divider = 1;

    bool from_pin() const { return hz == 0; }
};

// The clock of `part` with `fuse_low` (0 = programmed bits); a part whose
// clock fuses the bench does not model runs at its default clock.
ChipClock chip_clock(const AvrPartInfo& part, uint8_t fuse_low);

} // namespace tavrik::sim
