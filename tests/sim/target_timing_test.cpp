// The target's own clock: SCK phases at or below the datasheet minimum are
// not followed, so a link that is too fast for the target loses bits.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

using test::PinDriver;

struct PhaseCase {
    const char* part;
    uint32_t clock_hz;
    uint64_t phase_ns;
    bool works;
};

class SckPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(SckPhases, TooShortPhasesLoseBits)
{
    const PhaseCase& p = GetParam();
    Bench bench;
    AvrTarget& target = bench.insert_target(p.part);
    target.set_clock_hz(p.clock_hz);
    PinDriver pins(bench.clock(), target, p.phase_ns);
    pins.reset_pulse();
    const bool echoed = pins.instruction(0xAC, 0x53, 0x00, 0x00)[2] == 0x53;
    const bool signature_ok = pins.read_signature(0) == 0x1E;
    EXPECT_EQ(echoed, p.works);
    EXPECT_EQ(signature_ok, p.works);
    EXPECT_EQ(target.lost_edges() == 0, p.works);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, SckPhases,
    ::testing::Values(PhaseCase{"ATmega8", 1000000, 1800, false},  // 1.8 clocks
                      PhaseCase{"ATmega8", 1000000, 2000, false},  // exactly 2: not more than 2
                      PhaseCase{"ATmega8", 1000000, 2500, true},
                      PhaseCase{"ATmega8", 1000000, 4000, true},
                      PhaseCase{"ATmega8", 4000000, 400, false},
                      PhaseCase{"ATmega8", 4000000, 600, true},
                      PhaseCase{"ATmega8", 16000000, 150, false},  // 3 clocks needed from 12 MHz
                      PhaseCase{"ATmega8", 16000000, 200, true},
                      PhaseCase{"AT90S1200", 4000000, 900, false},  // high phase > 4 clocks
                      PhaseCase{"AT90S1200", 4000000, 1100, true}),
    [](const auto& c) {
        const PhaseCase& p = c.param;
        return std::string(p.part) + "_" + std::to_string(p.clock_hz / 1000000) + "MHz_" +
               std::to_string(p.phase_ns) + "ns";
    });

TEST(TargetTiming, MosiChangingAtTheRisingEdgeIsNotSampled)
{
    Bench bench;
    AvrTarget& target = bench.insert_target("ATmega8");
    PinDriver pins(bench.clock(), target);
    pins.reset_pulse();
    // Every bit with MOSI and SCK changing in the same instant: the target
    // still sees the old MOSI level, so Programming Enable is garbled.
    for (int word : {0xAC53, 0x0000, 0x0000}) {
        for (int i = 15; i >= 0; --i) {
            target.set_lines(false, true, ((word >> i) & 1) != 0);
            pins.wait_ns(5000);
            target.set_sck(false);
            pins.wait_ns(5000);
        }
    }
    EXPECT_FALSE(target.programming_enabled());
    EXPECT_GT(target.corrupted_samples(), 0u);
}

} // namespace
} // namespace tavrik::sim
