// Time sources: the millisecond tick (the role of GetTickCount, 32 bits, wrapping),
// monotonic seconds for coarse time limits, and the busy wait every part uses.
#pragma once

#include <cstdint>

namespace tavrik {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some start, wrapping at 2^32 like GetTickCount.
    virtual uint32_t tick_count() = 0;
    // The same tick as a display reads it (the time left of a run): a clock
    // whose reads take time gives it without moving, so that showing the
    // progress changes nothing in a run's timing.
    virtual uint32_t shown_tick_count() { return tick_count(); }
    // Whole seconds of a monotonic clock (used for the poll limits of the runs).
    virtual int64_t monotonic_seconds() = 0;
    // The busy wait of delay_ms; a clock may reach the same end without
    // reading its tick once per turn.
    virtual void busy_wait_ms(uint32_t ms);
};

// The real clock of the host (steady clock).
class RealClock final : public Clock {
public:
    uint32_t tick_count() override;
    int64_t monotonic_seconds() override;
};

// The simulated bench's clock. Time only moves when somebody reads the tick,
// touches a simulated port (the bench calls advance_ns) or waits explicitly.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(uint64_t tick_read_cost_ns = 100) : tick_cost_ns_(tick_read_cost_ns) {}

    uint32_t tick_count() override;
    uint32_t shown_tick_count() override;
    int64_t monotonic_seconds() override;
    // Ends at the time, and after as many tick reads, as the loop of reads.
    void busy_wait_ms(uint32_t ms) override;

    void advance_ns(uint64_t ns) { now_ns_ += ns; }
    uint64_t now_ns() const { return now_ns_; }
    void set_tick_read_cost_ns(uint64_t ns) { tick_cost_ns_ = ns; }
    // Start value of the millisecond tick, so that tests can place the wrap point.
    void set_tick_offset_ms(uint32_t offset) { tick_offset_ms_ = offset; }

private:
    uint64_t now_ns_ = 0;
    uint64_t tick_cost_ns_;
    uint32_t tick_offset_ms_ = 0;
};

// Busy wait of `ms` milliseconds: start = tick, then read the tick until the
// unsigned 32-bit difference is no longer below `ms`. Returns at once for 0.
void delay_ms(Clock& clock, uint32_t ms);

} // namespace tavrik
