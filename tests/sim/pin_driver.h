// Drives the target in the bench's socket by toggling its pins directly,
// with a chosen SCK phase on the virtual clock: no link code of the
// programmer is involved.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bench/host/bench.h"

namespace tavrik::sim::test {

using Reply = std::array<uint8_t, 4>;

class PinDriver {
public:
    PinDriver(VirtualClock& clock, AvrTarget& target, uint64_t phase_ns = 5000)
        : clock_(clock), target_(target), phase_ns_(phase_ns) {}

    void set_phase_ns(uint64_t ns) { phase_ns_ = ns; }
    // Toggles the chip's clock pin this many times, evenly, in every SCK
    // phase of a bit (0: leaves it alone).
    void set_pin_clock_edges(int edges) { pin_clock_edges_ = edges; }
    void wait_ns(uint64_t ns) { clock_.advance_ns(ns); }
    void wait_ms(uint64_t ms) { clock_.advance_ns(ms * 1000000); }

    // SCK and MOSI low, RESET pulsed high for 100 us, then low and 25 ms of waiting.
    void reset_pulse();
    // One bit: MOSI set in the low phase, MISO sampled in the middle of the high phase.
    bool bit(bool out);
    uint8_t byte(uint8_t out);
    Reply instruction(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4);
    // One positive SCK pulse with 2 ms phases (the resynchronisation step).
    void sck_pulse();
    // reset_pulse plus Programming Enable; true when 0x53 was echoed.
    bool enter_programming();
    // Programming Enable, then SCK pulse and retry until 0x53 is echoed;
    // returns the number of tries, or 0 when 32 tries were not enough.
    int sync(int max_tries = 32);

    uint8_t read_flash(uint32_t byte_address);
    uint8_t read_eeprom(uint32_t address);
    uint8_t read_signature(uint8_t index) { return instruction(0x30, 0x00, index, 0x00)[3]; }

private:
    VirtualClock& clock_;
    AvrTarget& target_;
    uint64_t phase_ns_;
    int pin_clock_edges_ = 0;
    bool pin_clock_ = false;

    // Waits `ns` of an SCK phase, its share of clock pin edges with it.
    void phase_wait(uint64_t ns, int edges);
};

// A fresh bench with `part` in its socket and pins that drive it.
struct PartOnBench {
    explicit PartOnBench(const std::string& part) : target(bench.insert_target(part)), pins(bench.clock(), target) {}
    Bench bench;
    AvrTarget& target;
    PinDriver pins;
};

} // namespace tavrik::sim::test
