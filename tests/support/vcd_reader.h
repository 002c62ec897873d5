// A Value Change Dump read back for checks: each signal's changes in order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavrik::test {

struct VcdChange {
    uint64_t tick = 0;
    char value = 'x';
};

struct VcdDump {
    std::string timescale;                               // "100 ns"
    std::vector<std::string> names;                      // in the order declared
    std::map<std::string, std::vector<VcdChange>> changes;  // $dumpvars values at tick 0 first
    std::string error;                                   // empty when the text was understood

    bool has(const std::string& name) const { return changes.count(name) != 0; }
    // The value of `name` at `tick` (after the changes at that tick).
    char value_at(const std::string& name, uint64_t tick) const;
    // Ticks at which `name` went to '1'.
    std::vector<uint64_t> rises(const std::string& name) const;
};

VcdDump read_vcd(const std::string& text);

} // namespace tavrik::test
