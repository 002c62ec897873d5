/*
 * Reads time from the host's steady clock or from a simulated nanosecond counter, and builds a
 * busy wait on either.
 */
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

int64_t VirtualClock::monotonic_seconds()
{
    now_ns_ += tick_cost_ns_;
    return static_cast<int64_t>(now_ns_ / 1000000000u);
}

void delay_ms(Clock& clock, uint32_t ms)
{
    if (ms == 0)
        return;
    const uint32_t start = clock.tick_count();
    // Unsigned subtraction survives the wrap: start 0xFFFFFFFE and tick 3 give 5. On a
    // VirtualClock the loop ends because reading the tick itself adds tick_cost_ns_.
    while (static_cast<uint32_t>(clock.tick_count() - start) < ms) {
    }
}

} // namespace tavrik
