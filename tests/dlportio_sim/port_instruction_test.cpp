#include <gtest/gtest.h>

#include <vector>

#include "dlportio-sim/port_instruction.h"

namespace tavrik::simdll {
namespace {

struct Case {
    std::vector<uint8_t> code;
    bool input;
    int width;
    bool in_dx;
    uint8_t port;
    std::size_t length;
};

// The forms a compiler emits for the programs' port accesses, and the
// constant-port forms, with and without the operand-size prefix.
TEST(PortInstruction, DecodesEveryInAndOutForm)
{
    const Case cases[] = {
        {{0xEE}, false, 8, true, 0, 1},              // out dx, al
        {{0xEC}, true, 8, true, 0, 1},               // in al, dx
        {{0x66, 0xED}, true, 16, true, 0, 2},        // in ax, dx
        {{0xED}, true, 32, true, 0, 1},              // in eax, dx
        {{0x66, 0xEF}, false, 16, true, 0, 2},       // out dx, ax
        {{0xE6, 0x80}, false, 8, false, 0x80, 2},    // out 0x80, al
        {{0xE4, 0x61}, true, 8, false, 0x61, 2},     // in al, 0x61
        {{0x66, 0xE5, 0x40}, true, 16, false, 0x40, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.code));
        const auto p = decode_port_instruction(c.code.data(), c.code.size());
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->input, c.input);
        EXPECT_EQ(p->width, c.width);
        EXPECT_EQ(p->port_in_dx, c.in_dx);
        if (!c.in_dx) {
            EXPECT_EQ(p->port, c.port);
        }
        EXPECT_EQ(p->length, c.length);
    }
}

TEST(PortInstruction, OtherCodeAndCutOffBytesAreNoPortInstruction)
{
    const std::vector<std::vector<uint8_t>> others = {
        {0x90}, {0x0F, 0x0B}, {0x66, 0x90}, {0xFA}, {0x66}, {0xE4}, {0x66, 0xE6}, {},
    };
    for (const auto& code : others) {
        SCOPED_TRACE(testing::PrintToString(code));
        EXPECT_FALSE(decode_port_instruction(code.data(), code.size()).has_value());
    }
}

} // namespace
} // namespace tavrik::simdll
