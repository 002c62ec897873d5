// The bench's default costs against a target's clock: a link that clocks
// bits through the parallel port as fast as a delay unit calibrated on the
// virtual tick allows must work at 1 us per access and fail at 0.3 us for a
// 1 MHz target.
#include <gtest/gtest.h>

#include "bench/host/bench.h"

namespace tavrik::sim {
namespace {

// Bits clocked through the data register with one delay unit between edges,
// the unit being the number of status reads that fill 50 ms / 37000.
class FastestPortLink {
public:
    FastestPortLink(Bench& bench, uint16_t base) : bench_(bench), io_(bench.port_instructions()), base_(base)
    {
        Clock& clock = bench.clock();
        const uint32_t start = clock.tick_count();
        clock.tick_count();
        int reads = 0;
        while (static_cast<uint32_t>(clock.tick_count() - start) < 50) {
            io_.in16(base_);
            ++reads;
        }
        unit_ = reads / 37000 + 1;
    }
    int unit() const { return unit_; }
    void wait_unit()
    {
        for (int i = 0; i < unit_; ++i)
            io_.in16(base_);
    }
    void lines(uint8_t v) { io_.out8(base_, image_ = v); }
    void reset_pulse()
    {
        lines(0x00);
        delay_ms(bench_.clock(), 30);
        lines(0x08);
        for (int i = 0; i < 10; ++i)
            wait_unit();
        lines(0x00);
        delay_ms(bench_.clock(), 100);
    }
    bool bit(bool out)
    {
        lines(static_cast<uint8_t>((image_ & ~0x01) | (out ? 1 : 0)));
        wait_unit();
        lines(static_cast<uint8_t>(image_ | 0x02));
        wait_unit();
        const bool in = (io_.in16(base_) & 0x4000) != 0;
        lines(static_cast<uint8_t>(image_ & ~0x02));
        wait_unit();
        return in;
    }
    uint8_t byte(uint8_t out)
    {
        uint8_t in = 0;
        for (int i = 7; i >= 0; --i)
            in = static_cast<uint8_t>((in << 1) | (bit(((out >> i) & 1) != 0) ? 1 : 0));
        return in;
    }

private:
    Bench& bench_;
    PortInstructions& io_;
    uint16_t base_;
    uint8_t image_ = 0;
    int unit_ = 1;
};

struct CostCase {
    uint64_t access_ns;
    bool works;
};

class LinkAtAccessCost : public ::testing::TestWithParam<CostCase> {};

TEST_P(LinkAtAccessCost, OneMegahertzTargetFollowsOnlyTheSlowerLink)
{
    Bench bench;
    bench.set_os_family(OsFamily::Win9x);
    bench.set_parallel_access_cost_ns(GetParam().access_ns);
    AvrTarget& t = bench.insert_target("ATmega8");
    ASSERT_EQ(t.clock_hz(), 1000000u);
    bench.connect_parallel(0x378);
    FastestPortLink link(bench, 0x378);
    link.reset_pulse();
    link.byte(0xAC);
    link.byte(0x53);
    const uint8_t echo = link.byte(0x00);
    link.byte(0x00);
    link.byte(0x30);
    link.byte(0x00);
    link.byte(0x01);
    const uint8_t family = link.byte(0x00);
    EXPECT_EQ(echo == 0x53, GetParam().works) << "delay unit " << link.unit();
    EXPECT_EQ(family == 0x93, GetParam().works);
    EXPECT_EQ(t.lost_edges() == 0, GetParam().works);
}

INSTANTIATE_TEST_SUITE_P(Costs, LinkAtAccessCost,
                         ::testing::Values(CostCase{1000, true}, CostCase{300, false}),
                         [](const auto& c) { return "access_" + std::to_string(c.param.access_ns) + "ns"; });

} // namespace
} // namespace tavrik::sim
