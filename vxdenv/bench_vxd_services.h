// The driver's environment on the simulated bench: _MapPhysToLinear over
// the bench's physical memory (with the BIOS data area the bench keeps in
// step with its ports) and the port instructions on its I/O bus. A driver
// runs at ring 0, so the instructions work on either operating-system
// family the bench plays.
#pragma once

#include "bench/host/bench.h"
#include "vornex/vxd_services.h"

namespace tavrik::vxdenv {

class BenchVxdServices final : public vornex::VxdServices {
public:
    explicit BenchVxdServices(sim::Bench& bench) : bench_(bench) {}

    const uint8_t* _MapPhysToLinear(uint32_t physical, uint32_t size, uint32_t flags) override;
    uint8_t in_byte(uint16_t port) override { return bench_.io_bus().in8(port); }
    void out_byte(uint16_t port, uint8_t value) override { bench_.io_bus().out8(port, value); }

private:
    sim::Bench& bench_;
};

} // namespace tavrik::vxdenv
