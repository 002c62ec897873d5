// The tester's PIC adapters on the parallel port: their buffers, inversions
// and the loop-backs the tester's probes look for.
#include <gtest/gtest.h>

#include "bench/host/bench.h"

namespace tavrik::sim {
namespace {

struct Probe {
    explicit Probe(ParallelAdapterKind kind)
    {
        bench.set_os_family(OsFamily::Win9x);
        bench.set_parallel_adapter(0x378, kind);
    }
    bool ack_after(uint8_t data)
    {
        bench.port_instructions().out8(0x378, data);
        return (bench.port_instructions().in16(0x378) & 0x4000) != 0;
    }
    const PicLines& pic() const { return *bench.pic_lines(0x378); }
    Bench bench;
};

TEST(TesterAdapters, An589DataBufferAndItsPullUp)
{
    Probe p(ParallelAdapterKind::An589);
    // What the AN589 probe expects: low with D0 = D2 = 0, high with D0 = 1,
    // high again with D2 = 1 (buffer off, the pull-up wins).
    EXPECT_FALSE(p.ack_after(0x08));
    EXPECT_FALSE(p.ack_after(0x00));
    EXPECT_TRUE(p.ack_after(0x01));
    EXPECT_TRUE(p.ack_after(0x04));
    EXPECT_FALSE(p.pic().data_driven);
    p.ack_after(0x1A);  // clock, 13 V and MCLR low all set
    EXPECT_TRUE(p.pic().clock);
    EXPECT_TRUE(p.pic().vpp_13v);
    EXPECT_TRUE(p.pic().mclr_low);
    EXPECT_TRUE(p.pic().data_driven);
    EXPECT_FALSE(p.pic().data);
}

TEST(TesterAdapters, P16ProLoopsDataBackWithAndWithoutInvertedBuffers)
{
    for (auto kind : {ParallelAdapterKind::P16Pro, ParallelAdapterKind::P16ProInverted}) {
        const bool inverted = kind == ParallelAdapterKind::P16ProInverted;
        Probe p(kind);
        // The port lines loop back unchanged: an inverting buffer out and one
        // back cancel, so ACK follows the physical D0 in both variants...
        EXPECT_FALSE(p.ack_after(0x00));
        EXPECT_TRUE(p.ack_after(0x01));
        // ...while the PIC sees the complement behind inverted buffers.
        EXPECT_EQ(p.pic().data, !inverted);
        p.ack_after(0x02);
        EXPECT_EQ(p.pic().clock, !inverted);
        EXPECT_EQ(p.pic().data, inverted);
        p.ack_after(0x08);
        EXPECT_EQ(p.pic().vpp_13v, !inverted);
        EXPECT_EQ(p.pic().mclr_low, inverted);
    }
}

TEST(TesterAdapters, NothingAttachedReadsTheOpenInputHigh)
{
    Probe p(ParallelAdapterKind::None);
    EXPECT_TRUE(p.ack_after(0x00));
    EXPECT_TRUE(p.ack_after(0x01));
    EXPECT_EQ(p.bench.pic_lines(0x378), nullptr);
    // An AVR adapter without a chip: MISO floats and reads high too.
    p.bench.set_parallel_adapter(0x378, ParallelAdapterKind::AvrProgramming);
    EXPECT_TRUE(p.ack_after(0x00));
    p.bench.set_floating_miso_high(false);
    EXPECT_FALSE(p.ack_after(0x00));
}

TEST(TesterAdapters, WhatDrivesTheInputFromTheSocketSide)
{
    // A PIC pulling its data line low wins over a released line (AN589 with
    // its buffer off, P16PRO with the line high) but not over the AN589's
    // buffer while it drives.
    struct Case {
        ParallelAdapterKind kind;
        uint8_t data;
        bool ack_pulled_low;
        bool ack_released;
    };
    const Case cases[] = {
        {ParallelAdapterKind::An589, 0x04, false, true},
        {ParallelAdapterKind::An589, 0x01, true, true},
        {ParallelAdapterKind::P16Pro, 0x01, false, true},
        // Behind inverters the released line reads back low, a pulled-down one high.
        {ParallelAdapterKind::P16ProInverted, 0x00, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " data " + std::to_string(c.data));
        Probe p(c.kind);
        p.bench.pic_adapter(0x378)->drive_pic_data(false);
        EXPECT_EQ(p.ack_after(c.data), c.ack_pulled_low);
        p.bench.pic_adapter(0x378)->drive_pic_data(std::nullopt);
        EXPECT_EQ(p.ack_after(c.data), c.ack_released);
    }
}

TEST(TesterAdapters, AProbeOnMisoWinsOverTheTargetAndTheFloatingLine)
{
    Probe p(ParallelAdapterKind::AvrProgramming);
    p.bench.programming_adapter(0x378)->socket.driven_miso = false;
    EXPECT_FALSE(p.ack_after(0x00));
    p.bench.programming_adapter(0x378)->socket.driven_miso = std::nullopt;
    EXPECT_TRUE(p.ack_after(0x00));

    p.bench.set_com_port(1, ComPortState::Present, ComAdapter::Kavix2);
    KavixAdapter* k = p.bench.kavix_adapter(1);
    ASSERT_NE(k, nullptr);
    k->socket.driven_miso = false;
    EXPECT_EQ(k->modem_inputs() & kModemCtsOn, 0u);
    k->socket.driven_miso = true;
    EXPECT_EQ(k->modem_inputs() & kModemCtsOn, kModemCtsOn);
}

} // namespace
} // namespace tavrik::sim
