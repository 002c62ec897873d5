#include "platform/clock.h"

#include <chrono>

namespace tavrik {

uint32_t RealClock::tick_count()
{
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);
}

int64_t RealClock::monotonic_seconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

uint32_t VirtualClock::tick_count()
{
    now_ns_ += tick_cost_ns_;
    return static_cast<uint32_t>(now_ns_ / 1000000u) + tick_offset_ms_;
}

uint32_t VirtualClock::shown_tick_count()
{
    return static_cast<uint32_t>(now_ns_ / 1000000u) + tick_offset_ms_;
}

int64_t VirtualClock::monotonic_seconds()
{
    now_ns_ += tick_cost_ns_;
    return static_cast<int64_t>(now_ns_ / 1000000000u);
}

void Clock::busy_wait_ms(uint32_t ms)
{
    if (ms == 0)
        return;
    const uint32_t start = tick_count();
    while (static_cast<uint32_t>(tick_count() - start) < ms) {
    }
}

void VirtualClock::busy_wait_ms(uint32_t ms)
{
    if (ms == 0)
        return;
    if (tick_cost_ns_ == 0) {
        Clock::busy_wait_ms(ms);  // reads that cost nothing never end the wait
        return;
    }
    // The start read, then the reads until the first one at or past the
    // start's millisecond plus `ms`.
    now_ns_ += tick_cost_ns_;
    const uint64_t end_ns = (now_ns_ / 1000000u + ms) * 1000000u;
    const uint64_t reads = (end_ns - now_ns_ + tick_cost_ns_ - 1) / tick_cost_ns_;
    now_ns_ += reads * tick_cost_ns_;
}

void delay_ms(Clock& clock, uint32_t ms) { clock.busy_wait_ms(ms); }

} // namespace tavrik
