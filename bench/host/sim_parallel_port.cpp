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

void SimParallelPort::attach(ParallelAttachment* a, uint64_t time_ns)
{
    attachment_ = a;
    notify(time_ns);
}

} // namespace tavrik::sim
