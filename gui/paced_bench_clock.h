// The clock of the simulated bench when a person watches it: the program
// reads real milliseconds (so "OK" stays for a second, as on hardware), and
// the bench's virtual clock is moved on so that it never lags behind real
// time. The chip's busy times and the program's waits then agree as they do
// on a real target, however fast the simulated port accesses run.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace tavrik::gui {

class PacedBenchClock final : public Clock {
public:
    explicit PacedBenchClock(VirtualClock& bench);

    uint32_t tick_count() override;
    int64_t monotonic_seconds() override;

private:
    void catch_up();

    RealClock real_;
    VirtualClock& bench_;
    std::chrono::steady_clock::time_point start_;
    uint64_t bench_start_ns_;
};

} // namespace tavrik::gui
