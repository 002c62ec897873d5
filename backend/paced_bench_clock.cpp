/*
 * Both clock reads first advance the bench by the real time since the previous read, then answer
 * from the real clock.
 */
#include "backend/paced_bench_clock.h"

namespace tavrik::backend {

PacedBenchClock::PacedBenchClock(VirtualClock& bench)
    : bench_(bench), last_(std::chrono::steady_clock::now())
{
}

void PacedBenchClock::pass_real_time()
{
    const auto now = std::chrono::steady_clock::now();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_).count();
    // Taken from the same reading as the difference, so no interval is lost or counted twice.
    last_ = now;
    if (ns > 0)
        bench_.advance_ns(static_cast<uint64_t>(ns));
}

uint32_t PacedBenchClock::tick_count()
{
    pass_real_time();
    return real_.tick_count();
}

int64_t PacedBenchClock::monotonic_seconds()
{
    pass_real_time();
    return real_.monotonic_seconds();
}

} // namespace tavrik::backend
