// The tester's own port access: the PIC adapter probes against the bench's
// adapters, the inversion rules of P16PRO adapters with inverted buffers,
// and the guard against a missing port driver.
#include <gtest/gtest.h>

#include "sondel/tester_app.h"
#include "sondel/tester_port.h"
#include "support/tester_bench.h"

namespace tavrik::sondel {
namespace {

using sim::ParallelAdapterKind;
using test::TesterBench;

// The interface is assigned after process_start, so the value under test replaces whatever the
// start left in the state.
struct PortFixture : TesterBench {
    explicit PortFixture(char pic_interface)
    {
        process_start(state, platform);
        state.PicInterface = pic_interface;
    }
};

struct ProbeCase {
    const char* what;
    ParallelAdapterKind attached;
    char pic_interface;
    // Returns 0 when the adapter answers and 1 when it does not, the reverse of a bool.
    int (*probe)(TesterState&);
    int expected;
};

// detect_p16pro serves both buffer variants: with interface '3' its port accesses are
// complemented, so the same function finds the inverted adapter. The rows with a foreign or absent
// adapter guard against a probe that is satisfied by a floating input.
TEST(TesterProbes, FindTheirAdapterAndNothingElse)
{
    const ProbeCase cases[] = {
        {"AN589 probe, AN589 attached", ParallelAdapterKind::An589, '1', detect_an589, 0},
        {"AN589 probe, P16PRO attached (D2 does not free its data line)", ParallelAdapterKind::P16Pro, '1',
         detect_an589, 1},
        {"AN589 probe, nothing attached", ParallelAdapterKind::None, '1', detect_an589, 1},
        {"AN589 probe, AVR adapter without chip", ParallelAdapterKind::AvrProgramming, '1', detect_an589, 1},
        {"P16PRO probe, P16PRO attached", ParallelAdapterKind::P16Pro, '2', detect_p16pro, 0},
        {"P16PRO probe, inverted P16PRO attached", ParallelAdapterKind::P16ProInverted, '3', detect_p16pro, 0},
        {"P16PRO probe, nothing attached", ParallelAdapterKind::None, '2', detect_p16pro, 1},
        {"inverted P16PRO probe, nothing attached", ParallelAdapterKind::None, '3', detect_p16pro, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PortFixture f(c.pic_interface);
        f.bench.set_parallel_adapter(0x378, c.attached);
        // This is the bench's virtual clock in nanoseconds. The lower bound of 100'000'000 ns
        // checked below is 100 ms, the settling time of two writes.
        const uint64_t start = f.bench.clock().now_ns();
        EXPECT_EQ(c.probe(f.state), c.expected);
        // Every write settles for 50 ms before the next step.
        EXPECT_GE(f.bench.clock().now_ns() - start, 100'000'000u);
        EXPECT_TRUE(f.ui.boxes.empty());
    }
}

TEST(TesterProbes, An589ProbeKeepsTheBitsAPortReadsBack)
{
    // A bidirectional port with its drivers off reads back 0xFF: the second
    // step keeps D1 and D3..D7 and only clears D0 and D2; the adapter then
    // sees its buffer switched off and the probe reports no adapter.
    PortFixture f('1');
    f.bench.set_parallel_adapter(0x378, ParallelAdapterKind::An589);
    f.bench.parallel(0x378).set_bidirectional(true);
    // Offset 2 is the control register, and its bit 5 (0x20) turns the data drivers off, so that a
    // read of the data register no longer returns what was last written.
    f.bench.parallel(0x378).write(2, 0x20, 0);
    EXPECT_EQ(detect_an589(f.state), 1);
    // 0xFF read back with D0 and D2 cleared is 0xFF & ~0x05 = 0xFA. A probe that rebuilt the byte
    // from the image instead of the port would lose the upper bits here.
    EXPECT_EQ(f.state.LptDataImage, 0xFAu);
    EXPECT_EQ(f.data_register(), 0xFA);
}

struct WriteCase {
    char pic_interface;
    bool pic_side;
    uint32_t image;
    uint8_t written;
};

// The complement covers all eight bits: image 0x18 goes out as 0xE7. The row with interface '3' on
// the AVR side shows that the interface alone does not decide it.
TEST(TesterInversion, WritesAreComplementedOnlyOnThePicSideOfInvertedBuffers)
{
    const WriteCase cases[] = {
        {'3', true, 0x01, 0xFE},  {'3', true, 0x18, 0xE7}, {'3', false, 0x01, 0x01},
        {'2', true, 0x01, 0x01},  {'1', true, 0x0A, 0x0A}, {'0', false, 0x05, 0x05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("interface ") + c.pic_interface + (c.pic_side ? ", PIC side" : ", AVR side"));
        PortFixture f(c.pic_interface);
        f.state.PicSideActive = c.pic_side;
        f.state.LptDataImage = c.image;
        tester_write_data(f.state);
        EXPECT_EQ(f.data_register(), c.written);
        // The image must keep the uncomplemented value, because the next command changes single
        // bits in it; storing the written byte would invert the other lines at each write.
        EXPECT_EQ(f.state.LptDataImage, c.image);
    }
}

// Unlike the writes, the reads ignore the active side: with interface '3' a high ACK pin counts as
// low on both sides.
TEST(TesterInversion, ReadsAreComplementedWheneverTheBuffersAreInverted)
{
    for (bool pic_side : {true, false}) {
        for (char pic_interface : {'2', '3'}) {
            SCOPED_TRACE(std::string("interface ") + pic_interface + (pic_side ? ", PIC side" : ", AVR side"));
            PortFixture f(pic_interface);
            f.state.PicSideActive = pic_side;
            // Nothing attached: the ACK pin floats high.
            tester_read(f.state);
            EXPECT_EQ(input_high(f.state), pic_interface != '3');
        }
    }
}

TEST(TesterPortGuard, WithoutDriverNothingReachesThePortAndTheWindowEnds)
{
    PortFixture f('0');
    f.bench.set_port_driver(sim::DriverState::Absent);
    // The fixture has already run process_start with the driver state it found; this second run
    // takes place with the driver absent.
    process_start(f.state, f.platform);
    f.state.LptDataImage = 0x0F;
    tester_write_data(f.state);
    tester_read(f.state);
    EXPECT_EQ(f.writes(), 0u);
    // The write and the read both meet the missing driver, yet one box appears: the guard reports
    // the first access and stays silent afterwards.
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].text, "DLPORTIO not installed!");
    EXPECT_EQ(f.ui.boxes[0].caption, "Error");
    EXPECT_FALSE(f.ui.boxes[0].owned);
    EXPECT_TRUE(main_window_ended(f.state));
    EXPECT_EQ(f.window().end_result(), 1);
}

// process_start is not repeated after the driver changes, so the fault first shows at the write
// itself, with a different text from that of an absent driver.
TEST(TesterPortGuard, ADriverWithoutTheExportShowsTheDriverError)
{
    PortFixture f('0');
    f.bench.set_port_driver(sim::DriverState::NoWriteExport);
    tester_write_data(f.state);
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].text, "Error during driver access!");
    EXPECT_TRUE(main_window_ended(f.state));
}

} // namespace
} // namespace tavrik::sondel
