#include "dlportio-sim/port_instruction.h"

namespace tavrik::simdll {

namespace {
constexpr uint8_t kOperandSizePrefix = 0x66;
} // namespace

std::optional<PortInstruction> decode_port_instruction(const uint8_t* code, std::size_t available)
{
    std::size_t i = 0;
    bool wide16 = false;
    if (available > 0 && code[0] == kOperandSizePrefix) {
        wide16 = true;
        i = 1;
    }
    if (i >= available)
        return std::nullopt;
    const uint8_t op = code[i];
    // E4..E7: IN/OUT with an 8-bit constant port; EC..EF: the port in DX.
    // The low bit chooses the byte form or the word/double-word form, bit 1 OUT.
    const bool constant_port = op >= 0xE4 && op <= 0xE7;
    const bool dx_port = op >= 0xEC && op <= 0xEF;
    if (!constant_port && !dx_port)
        return std::nullopt;
    PortInstruction p;
    p.input = (op & 0x02) == 0;
    p.width = (op & 0x01) == 0 ? 8 : (wide16 ? 16 : 32);
    p.port_in_dx = dx_port;
    p.length = i + 1;
    if (constant_port) {
        if (i + 1 >= available)
            return std::nullopt;
        p.port = code[i + 1];
        p.length = i + 2;
    }
    return p;
}

} // namespace tavrik::simdll
