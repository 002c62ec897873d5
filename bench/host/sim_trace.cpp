/*
 * Stamps each entry on arrival and sends it either to the stream or to memory, so text() lacks
 * whatever was streamed.
 */
#include "bench/host/sim_trace.h"

#include <cstdio>

namespace tavrik::sim {

void SimTrace::add(uint64_t time_ns, const std::string& text)
{
    if (!enabled_)
        return;
    char stamp[32];
    // Zero padding keeps the fraction's digits in place: 1000005 ns gives 1.000005, not 1.5.
    std::snprintf(stamp, sizeof stamp, "%llu.%06llu ",
                  static_cast<unsigned long long>(time_ns / 1000000),
                  static_cast<unsigned long long>(time_ns % 1000000));
    if (out_)
        *out_ << stamp << text << '\n';
    else
        entries_.push_back(stamp + text);
}

std::string SimTrace::text() const
{
    std::string out;
    for (const auto& e : entries_) {
        out += e;
        out += '\n';
    }
    return out;
}

} // namespace tavrik::sim
