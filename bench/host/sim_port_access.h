// The two ways a program reaches the bench's parallel ports: the direct
// port instructions of the 9x family and the port-driver library of the NT
// family. Both address the ports by I/O address and advance the clock by the
// bench's cost per access.
#pragma once

#include <array>
#include <cstdint>

#include "platform/clock.h"
#include "platform/port_bus.h"
#include "bench/host/port_access_observer.h"
#include "bench/host/sim_parallel_port.h"

namespace tavrik::sim {

enum class DriverState { Present, Absent, NoWriteExport, NoReadExport };

// The ports on the I/O bus and the cost of one access.
class SimIoBus {
public:
    SimIoBus(VirtualClock& clock, std::array<SimParallelPort*, 3> ports)
        : clock_(&clock), ports_(ports) {}

    void set_access_cost_ns(uint64_t ns) { cost_ns_ = ns; }
    uint64_t access_cost_ns() const { return cost_ns_; }
    // One 8-bit access (advances the clock once); unknown addresses read 0xFF.
    void out8(uint16_t port, uint8_t value);
    uint8_t in8(uint16_t port);
    // Byte reads without a clock step, for wider accesses; `times` counts
    // that many reads of the same value (nothing changes between them).
    uint8_t peek(uint16_t port, uint64_t times = 1) const;
    // `width` bytes from `port` up, lowest address in the low byte, each
    // read `times`: one look-up of the port when they all fall on one.
    uint32_t peek_wide(uint16_t port, unsigned width, uint64_t times = 1) const;
    void poke(uint16_t port, uint8_t value);
    // `width` bytes of `value` from `port` up, lowest byte first.
    void poke_wide(uint16_t port, uint32_t value, unsigned width);
    void step() { clock_->advance_ns(cost_ns_); }
    // `count` accesses that read `value`, told to the watcher one by one at
    // their own times, or one jump of the clock when nobody watches.
    void repeat_reads(uint64_t count, uint16_t port, uint8_t width_bits, uint32_t value, bool performed);
    VirtualClock& clock() { return *clock_; }

    // The watcher told of each access the program makes (null: none).
    void set_observer(PortAccessObserver* observer) { observer_ = observer; }
    void report(PortDirection direction, uint16_t port, uint8_t width_bits, uint32_t value,
                bool performed)
    {
        if (observer_)
            observer_->parallel_access(
                {direction, port, width_bits, value, performed, clock_->now_ns()});
    }

private:
    SimParallelPort* find(uint16_t port, unsigned& offset) const;
    // The wide accesses byte by byte, for those that do not fall on one port.
    uint32_t peek_bytes(uint16_t port, unsigned width, uint64_t times) const;
    void poke_bytes(uint16_t port, uint32_t value, unsigned width);

    VirtualClock* clock_;
    std::array<SimParallelPort*, 3> ports_;
    uint64_t cost_ns_ = 1000;
    PortAccessObserver* observer_ = nullptr;
};

// The look-up and the wide accesses run for every simulated access: defined
// here so that the port instructions' and the driver library's calls inline them.
inline SimParallelPort* SimIoBus::find(uint16_t port, unsigned& offset) const
{
    for (auto* p : ports_) {
        if (p->present() && port >= p->base() && port < p->base() + 8) {
            offset = static_cast<unsigned>(port - p->base());
            return p;
        }
    }
    return nullptr;
}

inline uint32_t SimIoBus::peek_wide(uint16_t port, unsigned width, uint64_t times) const
{
    unsigned offset = 0;
    SimParallelPort* p = find(port, offset);
    if (p && offset + width <= 8) {
        p->count_read(times * width);
        return p->read_span(offset, width);
    }
    return peek_bytes(port, width, times);
}

inline void SimIoBus::poke_wide(uint16_t port, uint32_t value, unsigned width)
{
    unsigned offset = 0;
    SimParallelPort* p = find(port, offset);
    if (p && offset + width <= 8) {
        for (unsigned i = 0; i < width; ++i)
            p->write(offset + i, static_cast<uint8_t>(value >> (8 * i)), clock_->now_ns());
        return;
    }
    poke_bytes(port, value, width);
}

inline void SimIoBus::repeat_reads(uint64_t count, uint16_t port, uint8_t width_bits, uint32_t value,
                                   bool performed)
{
    if (!observer_) {
        clock_->advance_ns(count * cost_ns_);
        return;
    }
    for (uint64_t i = 0; i < count; ++i) {
        step();
        report(PortDirection::In, port, width_bits, value, performed);
    }
}

// Direct IN/OUT. On the NT family these instructions are privileged: the
// bench does not perform them and counts the attempt, so that a program that
// uses them there is caught.
class SimPortInstructions final : public PortInstructions {
public:
    explicit SimPortInstructions(SimIoBus& bus) : bus_(&bus) {}
    void out8(uint16_t port, uint8_t value) override;
    uint8_t in8(uint16_t port) override;
    uint16_t in16(uint16_t port) override;
    bool in16_times(uint16_t port, uint64_t count, uint16_t& last) override;

    void set_privileged(bool on) { privileged_ = on; }
    uint64_t privileged_faults() const { return faults_; }
    uint64_t accesses() const { return accesses_; }

private:
    SimIoBus* bus_;
    bool privileged_ = false;
    uint64_t faults_ = 0;
    uint64_t accesses_ = 0;
};

// "DLPORTIO.dll" with its exports "DlPortWritePortUshort" and
// "DlPortReadPortUlong"; either export can be missing. A call of a missing
// export is counted and does nothing (a real program would crash).
class SimPortDriverLibrary final : public PortDriverLibrary {
public:
    explicit SimPortDriverLibrary(SimIoBus& bus) : bus_(&bus) {}
    bool has_export(std::string_view name) override;
    void write_port_ushort(uint16_t port, uint16_t value) override;
    uint32_t read_port_ulong(uint16_t port) override;
    bool read_port_ulong_times(uint16_t port, uint64_t count, uint32_t& last) override;

    void set_state(DriverState s) { state_ = s; }
    DriverState state() const { return state_; }
    uint64_t lookups() const { return lookups_; }
    uint64_t missing_export_calls() const { return missing_calls_; }

private:
    SimIoBus* bus_;
    DriverState state_ = DriverState::Present;
    uint64_t lookups_ = 0;
    uint64_t missing_calls_ = 0;
};

} // namespace tavrik::sim
