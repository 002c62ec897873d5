#include "gui/paced_bench_clock.h"

namespace tavrik::gui {

PacedBenchClock::PacedBenchClock(VirtualClock& bench)
    : bench_(bench), start_(std::chrono::steady_clock::now()), bench_start_ns_(bench.now_ns())
{
}

void PacedBenchClock::catch_up()
{
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    const uint64_t due = bench_start_ns_ + static_cast<uint64_t>(ns > 0 ? ns : 0);
    if (bench_.now_ns() < due)
        bench_.advance_ns(due - bench_.now_ns());
}

uint32_t PacedBenchClock::tick_count()
{
    catch_up();
    return real_.tick_count();
}

int64_t PacedBenchClock::monotonic_seconds()
{
    catch_up();
    return real_.monotonic_seconds();
}

} // namespace tavrik::gui
