/*
 * Packs and unpacks the five-byte port request one byte at a time, so the order stays
 * little-endian on any host and neither buffer alignment nor struct padding matters; index -1
 * travels as FF FF FF FF.
 */
#include "vornex/port_request.h"

namespace tavrik::vornex {

PortRequest copy_port_request(const void* bytes)
{
    const auto* b = static_cast<const uint8_t*>(bytes);
    const uint32_t raw = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return PortRequest{static_cast<int32_t>(raw), b[4]};
}

void store_port_request(const PortRequest& request, uint8_t (&bytes)[kPortRequestSize])
{
    const auto raw = static_cast<uint32_t>(request.index);
    for (unsigned i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(raw >> (8 * i));
    bytes[4] = request.value;
}

} // namespace tavrik::vornex
