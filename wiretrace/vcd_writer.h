// A Value Change Dump written as it goes: one-bit signals declared once,
// then each change with its time. Nothing is kept but the last value and
// change time of every signal, so a long recording needs no more memory
// than a short one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik::wire {

// One time step of the dump: 100 ns, finer than any port access, coarse
// enough that the tools which turn a dump into samples (sigrok at 10 MHz)
// stay fast over a run of several seconds.
inline constexpr uint64_t kVcdTickNs = 100;

class VcdWriter {
public:
    explicit VcdWriter(std::ostream& out) : out_(&out) {}

    // Before write_header: a signal by name and its value at time 0; the
    // result is its index.
    std::size_t declare(std::string_view name, char initial = 'x');
    // The header with every declared signal and its value at time 0.
    void write_header(std::string_view version, std::string_view comment);
    bool header_written() const { return header_written_; }

    // `value` is '0', '1', 'z' (not driven) or 'x' (unknown). Nothing is
    // written when the signal already shows it. Times never go back: a change
    // given for an earlier time is written at the latest time written, and a
    // second change of a signal within one step goes to the next step, so
    // that no pulse disappears.
    void change(std::size_t signal, char value, uint64_t time_ns);
    // The last time written, in steps.
    uint64_t now_ticks() const { return now_; }

    // False once a write has failed.
    bool good() const { return out_->good(); }

private:
    struct Signal {
        std::string name;
        std::string id;
        char value = 'x';
        uint64_t changed_at = 0;
        bool changed = false;
    };

    std::ostream* out_;
    std::vector<Signal> signals_;
    bool header_written_ = false;
    uint64_t now_ = 0;
};

} // namespace tavrik::wire
