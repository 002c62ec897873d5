// What the driver takes from the system it runs in: the VMM service
// _MapPhysToLinear and the byte port instructions. In a driver running at
// ring 0 these are plain calls; here they are one small interface, so that
// the harness can put the simulated bench or this machine's ports behind it.
#pragma once

#include <cstdint>

namespace tavrik::vornex {

class VxdServices {
public:
    virtual ~VxdServices() = default;
    // _MapPhysToLinear: the linear address of `size` bytes of physical
    // memory at `physical`, or null when they cannot be mapped (the VMM's
    // answer 0xFFFFFFFF).
    virtual const uint8_t* _MapPhysToLinear(uint32_t physical, uint32_t size, uint32_t flags) = 0;
    // IN AL, DX and OUT DX, AL.
    virtual uint8_t in_byte(uint16_t port) = 0;
    virtual void out_byte(uint16_t port, uint8_t value) = 0;
};

} // namespace tavrik::vornex
