// One simulated COM port: absent, in use by another program, or present,
// with an adapter on its modem lines. Every call is recorded with the
// virtual time at which it was made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial.h"

namespace tavrik::sim {

enum class ComPortState { Absent, InUse, Present };
enum class ComAdapter { None, Kavix1, Kavix2 };

enum class ComCallKind { Open, Close, GetState, SetState, SetTimeouts, Escape, GetModemStatus };

struct ComCall {
    ComCallKind kind;
    ComEscape escape = ComEscape::SETRTS;  // Escape only
    bool ok = true;
    uint64_t time_ns = 0;
    // "open", "close", "get_state", "set_state", "set_timeouts",
    // the escape's name ("SETRTS" ...) or "get_modem_status".
    std::string name() const;
};

// Something on the modem lines: it sees RTS, DTR and break and drives the
// status inputs.
class ComAttachment {
public:
    virtual ~ComAttachment() = default;
    virtual void lines_changed(bool rts, bool dtr, bool break_on, uint64_t time_ns) = 0;
    // CTS, DSR and RING bits as in the modem status word.
    virtual uint32_t modem_inputs() const = 0;
};

class SimComPort {
public:
    explicit SimComPort(int number) : number_(number) {}

    int number() const { return number_; }
    std::string name() const { return "COM" + std::to_string(number_); }
    ComPortState state() const { return state_; }
    void set_state(ComPortState s) { state_ = s; }
    ComAdapter adapter() const { return adapter_kind_; }

    // Injected failures of the settings calls.
    bool fail_get_state = false;
    bool fail_set_state = false;
    bool fail_set_timeouts = false;
    // Line levels the system sets when the port is opened (the usual DCB
    // enables DTR and RTS); all lines drop when it is closed.
    bool rts_on_open = true;
    bool dtr_on_open = true;
    // What get_state reports before anything was set.
    ComSettings settings{1200, 7, ComParity::Even, ComStopBits::One, 0x5A5A00C3};
    ComTimeouts timeouts{};

    bool is_open() const { return open_; }
    bool rts() const { return rts_; }
    bool dtr() const { return dtr_; }
    bool break_on() const { return break_; }
    // The status word the port shows now (CTS 0x10, DSR 0x20, RING 0x40).
    uint32_t modem_status() const;

    // The recorded calls: the first `call_limit` of them (a long programming
    // run makes millions); calls_total() counts them all.
    const std::vector<ComCall>& calls() const { return calls_; }
    std::size_t call_limit = 1000000;
    uint64_t calls_total() const { return calls_total_; }
    // Call names in order, e.g. {"open", "get_state", ..., "SETBREAK"}.
    std::vector<std::string> call_names() const;
    void clear_calls()
    {
        calls_.clear();
        calls_total_ = 0;
    }
    // Records of calls can be switched off for long runs (on by default).
    void record_calls(bool on) { record_ = on; }

    // Used by the bench's ComSystem.
    bool open(uint64_t t);
    bool close(uint64_t t);
    bool get_state(ComSettings& out, uint64_t t);
    bool put_state(const ComSettings& s, uint64_t t);
    bool put_timeouts(const ComTimeouts& to, uint64_t t);
    bool escape(ComEscape e, uint64_t t);
    bool get_modem_status(uint32_t& out, uint64_t t);
    void attach(ComAttachment* a, ComAdapter kind, uint64_t t);

private:
    void record(ComCallKind kind, bool ok, uint64_t t, ComEscape e = ComEscape::SETRTS);
    // A settings call, recorded: on an open port not made to fail it copies
    // `from` to `to` and succeeds.
    template <typename Value>
    bool settings_call(ComCallKind kind, bool made_to_fail, Value& to, const Value& from, uint64_t t);
    void notify(uint64_t t);

    int number_;
    ComPortState state_ = ComPortState::Absent;
    ComAdapter adapter_kind_ = ComAdapter::None;
    ComAttachment* attachment_ = nullptr;
    bool open_ = false;
    bool rts_ = false, dtr_ = false, break_ = false;
    bool record_ = true;
    std::vector<ComCall> calls_;
    uint64_t calls_total_ = 0;
};

} // namespace tavrik::sim
