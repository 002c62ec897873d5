// The bit-level programming link: speed-scaled waits calibrated against the
// tick count, clocking single bits, holding and releasing the target's RESET
// and the reset pulses that start serial programming.
#pragma once

#include <cstdint>

#include "portio/port_access.h"

namespace tavrik {

struct LinkState : PortAccess {
    int32_t DelayUnit = 0;
    int SpeedLevel = 2;
};

int speed_factor(int speed_level);  // SPEED_FACTOR: 100, 25, 5, 1
void calibrate_delay(LinkState& s);
void delay_units(LinkState& s, int32_t count);
// Sends one bit and returns the MISO bit sampled while SCK is high.
int clock_bit(LinkState& s, int bit);
int lines_low(LinkState& s);
int release_target(LinkState& s);
int reset_pulse_short(LinkState& s);
int reset_pulse_long(LinkState& s);
// One positive SCK pulse of about 2 ms, which slips the target's bit frame by one.
void sck_pulse(LinkState& s);

// delay_ms on the state's clock
void wait_ms(PortAccess& s, uint32_t ms);

} // namespace tavrik
