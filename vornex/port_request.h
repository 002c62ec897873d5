// PortRequest, the input of the three port requests: the LPT index as a
// signed 32-bit little-endian number (valid 1..3) and one value byte.
#pragma once

#include <cstdint>

namespace tavrik::vornex {

inline constexpr uint32_t kPortRequestSize = 5;

struct PortRequest {
    int32_t index = 0;
    uint8_t value = 0;
};

// Copies the first kPortRequestSize bytes at `bytes`.
PortRequest copy_port_request(const void* bytes);
// The 5 bytes a client sends.
void store_port_request(const PortRequest& request, uint8_t (&bytes)[kPortRequestSize]);

} // namespace tavrik::vornex
