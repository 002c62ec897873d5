/*
 * Models one serial port as a small state machine. Each program call is first recorded with its
 * outcome, refused ones included, and only then changes the port. A successful open, close or
 * escape updates the RTS, DTR and break levels and pushes them to the attachment, while the modem
 * inputs are pulled from the attachment at the moment of asking. Settings calls touch neither the
 * lines nor the attachment.
 */
#include "bench/host/sim_com_port.h"

namespace tavrik::sim {

std::string ComCall::name() const
{
    switch (kind) {
    case ComCallKind::Open: return "open";
    case ComCallKind::Close: return "close";
    case ComCallKind::GetState: return "get_state";
    case ComCallKind::SetState: return "set_state";
    case ComCallKind::SetTimeouts: return "set_timeouts";
    case ComCallKind::Escape: return escape_name(escape);
    case ComCallKind::GetModemStatus: return "get_modem_status";
    }
    return "?";
}

std::vector<std::string> SimComPort::call_names() const
{
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const auto& c : calls_)
        names.push_back(c.name());
    return names;
}

uint32_t SimComPort::modem_status() const
{
    // The mask keeps an attachment from showing bits other than CTS, DSR and RING; with nothing
    // attached all three read as off.
    return attachment_ ? (attachment_->modem_inputs() & (kModemCtsOn | kModemDsrOn | kModemRingOn))
                       : 0;
}

void SimComPort::record(ComCallKind kind, bool ok, uint64_t t, ComEscape e)
{
    ++calls_total_;
    // The total above grows even when recording is off or the list is full, so it can exceed
    // calls().size().
    if (record_ && calls_.size() < call_limit)
        calls_.push_back(ComCall{kind, e, ok, t});
}

void SimComPort::notify(uint64_t t)
{
    if (attachment_)
        attachment_->lines_changed(rts_, dtr_, break_, t);
}

bool SimComPort::open(uint64_t t)
{
    // Opening is exclusive: a second open fails until close, and leaves the lines as they are.
    const bool ok = state_ == ComPortState::Present && !open_;
    record(ComCallKind::Open, ok, t);
    if (!ok)
        return false;
    open_ = true;
    rts_ = rts_on_open;
    dtr_ = dtr_on_open;
    break_ = false;
    // Sent after all three levels are set, so the attachment sees the opening as one change and no
    // half-updated state.
    notify(t);
    return true;
}

bool SimComPort::close(uint64_t t)
{
    const bool ok = open_;
    record(ComCallKind::Close, ok, t);
    if (!ok)
        return false;
    open_ = false;
    rts_ = dtr_ = break_ = false;
    notify(t);
    return true;
}

// Reads and writes share this path; the caller picks the direction by the order of `to` and
// `from`. On failure `to` keeps its old value.
template <typename Value>
bool SimComPort::settings_call(ComCallKind kind, bool made_to_fail, Value& to, const Value& from, uint64_t t)
{
    const bool ok = open_ && !made_to_fail;
    record(kind, ok, t);
    if (ok)
        to = from;
    return ok;
}

bool SimComPort::get_state(ComSettings& out, uint64_t t)
{
    return settings_call(ComCallKind::GetState, fail_get_state, out, settings, t);
}

bool SimComPort::put_state(const ComSettings& s, uint64_t t)
{
    return settings_call(ComCallKind::SetState, fail_set_state, settings, s, t);
}

bool SimComPort::put_timeouts(const ComTimeouts& to, uint64_t t)
{
    return settings_call(ComCallKind::SetTimeouts, fail_set_timeouts, timeouts, to, t);
}

bool SimComPort::escape(ComEscape e, uint64_t t)
{
    // An escape on a closed port is recorded as failed and moves no line.
    record(ComCallKind::Escape, open_, t, e);
    if (!open_)
        return false;
    switch (e) {
    case ComEscape::SETRTS: rts_ = true; break;
    case ComEscape::CLRRTS: rts_ = false; break;
    case ComEscape::SETDTR: dtr_ = true; break;
    case ComEscape::CLRDTR: dtr_ = false; break;
    case ComEscape::SETBREAK: break_ = true; break;
    case ComEscape::CLRBREAK: break_ = false; break;
    }
    // Sent even when the request leaves the level as it was, such as SETRTS with RTS already on.
    notify(t);
    return true;
}

bool SimComPort::get_modem_status(uint32_t& out, uint64_t t)
{
    record(ComCallKind::GetModemStatus, open_, t);
    if (!open_)
        return false;
    out = modem_status();
    return true;
}

void SimComPort::attach(ComAttachment* a, ComAdapter kind, uint64_t t)
{
    attachment_ = a;
    // Detaching with a null pointer forces the kind to None, whatever the caller passed.
    adapter_kind_ = a ? kind : ComAdapter::None;
    // Tells the new attachment the present levels at once, as it would otherwise learn them only
    // at the next line change. The previous attachment gets no call.
    notify(t);
}

} // namespace tavrik::sim
