// The clock of the simulated bench when a person watches it. The program
// reads real milliseconds, so "OK" stays for a second as on hardware. The
// bench's virtual clock moves on by the real time that passes between two
// reads of the program's clock, on top of what the simulated port accesses
// cost: a wait of the program is then at least as long for the chip, and
// its busy times and the program's waits agree as they do on a real target.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace tavrik::backend {

class PacedBenchClock final : public Clock {
public:
    explicit PacedBenchClock(VirtualClock& bench);

    uint32_t tick_count() override;
    int64_t monotonic_seconds() override;

private:
    void pass_real_time();

    RealClock real_;
    VirtualClock& bench_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace tavrik::backend
