// The bench's COM1..COM8 behind the ComSystem calls: exclusive open by name,
// settings, time-outs, the six escape requests and the modem status, each
// call advancing the clock by the bench's cost per COM call.
#pragma once

#include <array>
#include <memory>

#include "platform/clock.h"
#include "platform/serial.h"
#include "bench/host/port_access_observer.h"
#include "bench/host/sim_com_port.h"

namespace tavrik::sim {

class SimComSystem final : public ComSystem {
public:
    explicit SimComSystem(VirtualClock& clock);

    TAVRIK_COM_SYSTEM_CALLS;

    // n = 1..8
    SimComPort& port(int n) { return *ports_.at(static_cast<std::size_t>(n - 1)); }
    void set_call_cost_ns(uint64_t ns) { cost_ns_ = ns; }
    uint64_t call_cost_ns() const { return cost_ns_; }
    // The watcher told of each call the program makes (null: none).
    void set_observer(PortAccessObserver* observer) { observer_ = observer; }

private:
    SimComPort* by_handle(ComHandle h);
    uint64_t step();
    // Tells the observer of a call made at `t` on `port` (null: no port).
    bool report(ComCallKind kind, const SimComPort* port, bool ok, uint64_t t,
                ComEscape escape = ComEscape::SETRTS, uint32_t modem_status = 0)
    {
        if (observer_)
            observer_->com_call({kind, port ? port->number() : 0, escape, ok, modem_status, t});
        return ok;
    }

    VirtualClock* clock_;
    uint64_t cost_ns_ = 20000;
    std::array<std::unique_ptr<SimComPort>, 8> ports_;
    std::array<ComHandle, 8> handles_{};
    ComHandle next_handle_ = 0x100;
    PortAccessObserver* observer_ = nullptr;
};

} // namespace tavrik::sim
