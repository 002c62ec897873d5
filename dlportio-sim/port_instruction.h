// The x86 port instructions a program executes on the 9x family (IN and
// OUT, with the port in DX or as an 8-bit constant, 8, 16 or 32 bits wide),
// decoded from the code bytes, so that the simulated DLPORTIO.dll can carry
// them out on its bench when the processor refuses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavrik::simdll {

struct PortInstruction {
    bool input = false;    // IN (else OUT)
    int width = 8;         // 8, 16 or 32 bits
    bool port_in_dx = true;
    uint8_t port = 0;      // the constant port when !port_in_dx
    std::size_t length = 1;  // bytes of the instruction
};

// `code` holds at least `available` bytes from the instruction on.
std::optional<PortInstruction> decode_port_instruction(const uint8_t* code, std::size_t available);

} // namespace tavrik::simdll
