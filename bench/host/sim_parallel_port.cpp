/*
 * Holds the slower paths of the port model: line setup, attaching, and wide reads assembled one
 * register at a time.
 */
#include "bench/host/sim_parallel_port.h"

namespace tavrik::sim {

void SimParallelPort::set_bidirectional(bool on)
{
    bidirectional_ = on;
}

void SimParallelPort::set_outside_lines(uint8_t levels)
{
    outside_ = levels;
}

uint32_t SimParallelPort::read_bytes(unsigned offset, unsigned width) const
{
    uint32_t v = 0;
    // Bytes 0x7F and 0xC0 from offsets 1 and 2 give 0xC07F.
    for (unsigned i = 0; i < width; ++i)
        v |= static_cast<uint32_t>(read(offset + i)) << (8 * i);
    return v;
}

void SimParallelPort::attach(ParallelAttachment* a, uint64_t time_ns)
{
    attachment_ = a;
    // Shows the new attachment the current lines without waiting for a write.
    notify(time_ns);
}

} // namespace tavrik::sim
