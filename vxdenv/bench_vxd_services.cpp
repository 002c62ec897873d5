/*
 * Answers the driver's mapping requests from the bench's physical memory, ignoring the flags.
 */
#include "vxdenv/bench_vxd_services.h"

namespace tavrik::vxdenv {

const uint8_t* BenchVxdServices::_MapPhysToLinear(uint32_t physical, uint32_t size, uint32_t)
{
    return bench_.physical_memory().map(physical, size);
}

} // namespace tavrik::vxdenv
