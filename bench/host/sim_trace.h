// A compact text log of what went over the wire: RESET changes, decoded
// instructions with their replies, and the target's own events. Off by
// default; when off, nothing is formatted or stored.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tavrik::sim {

class SimTrace {
public:
    bool enabled() const { return enabled_; }
    void enable(bool on) { enabled_ = on; }
    // Also log every single line change (SCK, MOSI): very verbose.
    bool lines_enabled() const { return enabled_ && lines_; }
    void enable_lines(bool on) { lines_ = on; }

    // One entry "<time in ms, 6 decimals> <text>"; ignored while disabled.
    void add(uint64_t time_ns, const std::string& text);
    // Entries are written to `out` as they come, one a line, and no longer
    // kept (null: kept in entries() again).
    void write_to(std::ostream* out) { out_ = out; }
    const std::vector<std::string>& entries() const { return entries_; }
    // All entries, one a line.
    std::string text() const;
    void clear() { entries_.clear(); }

private:
    bool enabled_ = false;
    bool lines_ = false;
    std::ostream* out_ = nullptr;
    std::vector<std::string> entries_;
};

} // namespace tavrik::sim
