/*
 * Puts eight simulated ports behind handle-based calls. Each call first advances the clock, then
 * turns the handle into a port, lets the port act and record, and passes the outcome through
 * report(), which tells the observer and hands the result back. ports_ and handles_ run in
 * parallel: slot i belongs to COM(i+1), and a zero handle marks a slot that is not open.
 */
#include "bench/host/sim_com_system.h"

namespace tavrik::sim {

SimComSystem::SimComSystem(VirtualClock& clock) : clock_(&clock)
{
    for (int n = 1; n <= 8; ++n)
        ports_[static_cast<std::size_t>(n - 1)] = std::make_unique<SimComPort>(n);
}

uint64_t SimComSystem::step()
{
    // The cost is added first, so the time stamp of a call is the moment it ends.
    clock_->advance_ns(cost_ns_);
    return clock_->now_ns();
}

SimComPort* SimComSystem::by_handle(ComHandle h)
{
    // Zero must be refused here, since it would match the first slot that is not open.
    if (h == kInvalidComHandle || h == 0)
        return nullptr;
    for (std::size_t i = 0; i < handles_.size(); ++i)
        if (handles_[i] == h)
            return ports_[i].get();
    return nullptr;
}

ComHandle SimComSystem::open(const std::string& name)
{
    const uint64_t t = step();
    // "COM1".."COM8", also in the device-path form "\\.\COMn".
    std::string n = name;
    // "\\.\COM3" becomes "COM3", which gives slot 2 below.
    if (n.starts_with("\\\\.\\"))
        n = n.substr(4);
    // Exactly four characters in upper case pass, so "COM10" and "com1" are refused and reported
    // with port number 0.
    if (n.size() != 4 || !n.starts_with("COM") || n[3] < '1' || n[3] > '8') {
        report(ComCallKind::Open, nullptr, false, t);
        return kInvalidComHandle;
    }
    const std::size_t i = static_cast<std::size_t>(n[3] - '1');
    if (!report(ComCallKind::Open, ports_[i].get(), ports_[i]->open(t), t))
        return kInvalidComHandle;
    // Reached only after the port accepted the open, so a refused second open leaves the first
    // holder's handle valid. Numbers count up from 0x100, and a closed handle does not come to
    // name a later opening.
    handles_[i] = next_handle_++;
    return handles_[i];
}

bool SimComSystem::get_state(ComHandle h, ComSettings& out)
{
    const uint64_t t = step();
    SimComPort* p = by_handle(h);
    // With an unknown handle the port call is skipped: the observer hears of a failed call on port
    // 0, but no port records it.
    return report(ComCallKind::GetState, p, p && p->get_state(out, t), t);
}

bool SimComSystem::set_state(ComHandle h, const ComSettings& settings)
{
    const uint64_t t = step();
    SimComPort* p = by_handle(h);
    return report(ComCallKind::SetState, p, p && p->put_state(settings, t), t);
}

bool SimComSystem::set_timeouts(ComHandle h, const ComTimeouts& timeouts)
{
    const uint64_t t = step();
    SimComPort* p = by_handle(h);
    return report(ComCallKind::SetTimeouts, p, p && p->put_timeouts(timeouts, t), t);
}

bool SimComSystem::escape(ComHandle h, ComEscape request)
{
    const uint64_t t = step();
    SimComPort* p = by_handle(h);
    return report(ComCallKind::Escape, p, p && p->escape(request, t), t, request);
}

bool SimComSystem::get_modem_status(ComHandle h, uint32_t& status)
{
    const uint64_t t = step();
    SimComPort* p = by_handle(h);
    const bool ok = p && p->get_modem_status(status, t);
    // On failure 0 is reported instead of `status`, which the call has not written.
    return report(ComCallKind::GetModemStatus, p, ok, t, ComEscape::SETRTS, ok ? status : 0);
}

bool SimComSystem::close(ComHandle h)
{
    const uint64_t t = step();
    for (std::size_t i = 0; i < handles_.size(); ++i) {
        if (h != kInvalidComHandle && h != 0 && handles_[i] == h) {
            // The slot is freed before the port is asked, so the handle is dead whatever close()
            // answers.
            handles_[i] = 0;
            return report(ComCallKind::Close, ports_[i].get(), ports_[i]->close(t), t);
        }
    }
    return report(ComCallKind::Close, nullptr, false, t);
}

} // namespace tavrik::sim
