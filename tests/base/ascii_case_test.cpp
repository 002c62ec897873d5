#include <gtest/gtest.h>

#include "base/ascii_case.h"

namespace tavrik {
namespace {

struct CompareCase {
    const char* a;
    const char* b;
    int order;  // sign of compare_nocase(a, b)
};

int sign(int v) { return (v > 0) - (v < 0); }

TEST(AsciiCase, CompareOrdersWithCaseIgnored)
{
    const CompareCase cases[] = {
        {"ATmega8", "atmega8", 0},   {"", "", 0},
        {"AT90S2313", "at90s8515", -1},  // '2' before '8'
        {"ATmega8", "ATmega8515", -1},   // a text before its longer continuations
        {"ATmega8515", "ATMEGA8", 1},
        {"ATtiny", "atmega", 1},         // 't' after 'm', whatever the case
        {"_x", "ax", -1},                // '_' (0x5F) before 'a', not after 'A' folded
        {"\xC4x", "\xE4x", -1},          // bytes above 0x7F are not folded, compared unsigned
        {"\xE4", "z", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(compare_nocase(c.a, c.b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(sign(compare_nocase(c.b, c.a)), -c.order) << c.b << " / " << c.a;
        EXPECT_EQ(equal_nocase(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
    }
}

TEST(AsciiCase, PrefixTestsIgnoreCase)
{
    EXPECT_TRUE(starts_with_nocase("Blink.HEX", "blink"));
    EXPECT_TRUE(starts_with_nocase(".Hex", ".hex"));
    EXPECT_TRUE(starts_with_nocase("anything", ""));
    EXPECT_FALSE(starts_with_nocase(".he", ".hex"));     // shorter than the prefix
    EXPECT_FALSE(starts_with_nocase("x.hex", ".hex"));   // only at the start
    EXPECT_FALSE(starts_with_nocase("\xC4x", "\xE4"));
}

TEST(AsciiCase, ConversionChangesOnlyAsciiLetters)
{
    EXPECT_EQ(to_upper_ascii("com3 direct_io=on \xE4"), "COM3 DIRECT_IO=ON \xE4");
    EXPECT_EQ(to_lower_ascii("FIRMWARE.HEX @[`{"), "firmware.hex @[`{");
}

} // namespace
} // namespace tavrik
