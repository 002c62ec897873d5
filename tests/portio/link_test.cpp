// The programming link on the bench: lines per adapter, calibration,
// speed-scaled waits, reset pulses and the release of the target.
#include <gtest/gtest.h>

#include "avr/instructions.h"
#include "portio/com_adapter.h"
#include "portio/link.h"
#include "portio/port_io.h"
#include "support/bench_app.h"

using namespace tavrik;
using tavrik::sim::ComAdapter;

namespace {

// A clock and port pair that fit exactly `reads` dummy reads into the
// 50 ms calibration window: the tick follows the number of reads done.
class CountingBackend final : public Clock, public PortDriverLibrary {
public:
    // Reads drive the time, so the loop under test ends after a known count. With a window of
    // 37000 the tick is 37000 * 50 / 37000 = 50 once 36999 reads are done, and the read that
    // follows is the last; one read earlier it is still 49.
    explicit CountingBackend(uint64_t reads_in_window) : window_(reads_in_window) {}
    // The tick reaches 50 ms just before the last read of the window.
    uint32_t tick_count() override { return static_cast<uint32_t>((reads + 1) * 50 / window_); }
    int64_t monotonic_seconds() override { return 0; }
    bool has_export(std::string_view) override { return true; }
    void write_port_ushort(uint16_t, uint16_t) override {}
    // Counts the read and returns 0: the increment binds tighter than the mask, which throws the
    // value away.
    uint32_t read_port_ulong(uint16_t) override { return static_cast<uint32_t>(++reads & 0); }
    // Both the result the tests compare and the source of tick_count, so changing it from a test
    // would also move the time.
    uint64_t reads = 0;

private:
    uint64_t window_;
};

// The returned state keeps plain pointers to both arguments, so the backend and the platform must
// outlive it. One object serves as clock and as port driver, which ties the time to the reads, and
// marking the driver as loaded sends the reads through it.
LinkState counting_state(CountingBackend& backend, Platform& p)
{
    p.clock = &backend;
    LinkState s;
    s.platform = &p;
    s.PortDriverModule = &backend;
    s.PortDriverLoaded = true;
    return s;
}

// A bench app whose COM1 has found `adapter`, with the port's log of calls
// emptied for what the test does next.
void detect_on_com1(test::BenchApp& app, ComAdapter adapter)
{
    app.prepare();
    app.use_com(1, adapter);
    ASSERT_EQ(detect_com_adapter(app.state), 0);
    app.bench.com_port(1).clear_calls();
}

} // namespace

TEST(Calibration, DelayUnitFollowsTheReadsInTheWindow)
{
    struct Case {
        uint64_t reads;
        int32_t unit;
    } cases[] = {{36999, 1}, {37000, 2}, {74000, 3}};
    // The three cases fit reads / 37000 + 1 in integer division: 36999 gives 1, 37000 gives 2 and
    // 74000 gives 3. They sit on the steps, where an error of one read would show.
    for (const auto& c : cases) {
        CountingBackend backend(c.reads);
        Platform p;
        LinkState s = counting_state(backend, p);
        calibrate_delay(s);
        EXPECT_EQ(backend.reads, c.reads);
        EXPECT_EQ(s.DelayUnit, c.unit) << c.reads << " reads";
    }
}

TEST(DelayUnits, DummyReadsScaleWithTheSpeedLevel)
{
    // The reads are written as units times the DelayUnit of 3. At speed 0 a count of 10 becomes
    // 1000 units, or 3000 reads, and at speed 1 a count of 2 becomes 50 units. Speeds 3 and 9 use
    // the count as it is. A count of 0 at speed 2 still waits 5 units, while a negative count does
    // no reads at all.
    struct Case {
        int speed;
        int32_t count;
        uint64_t reads;
    } cases[] = {{2, 0, 5 * 3}, {0, 10, 1000 * 3}, {1, 2, 50 * 3}, {3, 7, 7 * 3}, {9, 4, 4 * 3}, {3, -5, 0}};
    for (const auto& c : cases) {
        CountingBackend backend(1);
        Platform p;
        LinkState s = counting_state(backend, p);
        s.DelayUnit = 3;
        s.SpeedLevel = c.speed;
        delay_units(s, c.count);
        EXPECT_EQ(backend.reads, c.reads) << "speed " << c.speed << " count " << c.count;
    }
    CountingBackend backend(1);
    Platform p;
    LinkState s = counting_state(backend, p);
    delay_units(s, 1);  // an uncalibrated unit counts as one read
    EXPECT_EQ(s.DelayUnit, 1);
}

class LinkOnBench : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override
    {
        app.prepare();
        auto [adapter, speed] = GetParam();
        adapter_ = adapter;
        app.state.SpeedLevel = speed;
        if (adapter != 0) {
            app.use_com(2, adapter == 1 ? ComAdapter::Kavix1 : ComAdapter::Kavix2);
            ASSERT_EQ(detect_com_adapter(app.state), 0);
        }
        app.bench.enable_trace(true);
    }
    test::BenchApp app;
    int adapter_ = 0;
};

TEST_P(LinkOnBench, InstructionsArriveAsSentAndRepliesShiftInMsbFirst)
{
    AvrState& s = app.state;
    ASSERT_EQ(reset_pulse_short(s), 0);
    EXPECT_EQ(programming_enable(s), 0x53);

    read_flash(s, 0x1234, false);
    write_eeprom(s, 0x01FF, 0x5A);
    write_flash(s, 0x0010, true, 0x5A);

    auto seen = test::instructions_seen(app.bench);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].substr(0, 5), "AC 53");
    EXPECT_EQ(seen[1].substr(0, 11), "20 12 34 00");
    EXPECT_EQ(seen[2].substr(0, 11), "C0 01 FF 5A");
    EXPECT_EQ(seen[3].substr(0, 11), "48 00 10 5A");

    // The EEPROM byte was written; reading it back gives 0x5A in byte 4 of
    // the reply, bytes 1 and 2 echoed in bytes 2 and 3.
    wait_ms(s, 20);
    const uint32_t reply = exchange(s, 0xA001FF00);
    EXPECT_EQ(reply & 0xFF, 0x5A);
    EXPECT_EQ((reply >> 8) & 0xFF, 0x01);  // R3 echoes byte 2, the address high byte
    EXPECT_EQ((reply >> 16) & 0xFF, 0xA0);
}

// Builds names such as Kavix1Speed3 from the pair (1, 3). googletest wants test names that are
// unique and free of spaces and punctuation.
std::string link_case_name(const ::testing::TestParamInfo<std::tuple<int, int>>& info)
{
    static const char* const names[] = {"Parallel", "Kavix1", "Kavix2"};
    return std::string(names[std::get<0>(info.param)]) + "Speed" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryAdapterAndSpeed, LinkOnBench,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 1, 2, 3)),
                         link_case_name);

TEST(ClockBit, ParallelAdapterSeesMosiThenSckAndSamplesWhileHigh)
{
    test::BenchApp app;
    app.prepare();
    LinkState& s = app.state;
    s.SpeedLevel = 3;
    s.DelayUnit = 1;
    // A target that answers 0,1,0,1,0,0,1,1 leaves 0x53 in the low byte.
    app.bench.remove_target();
    const int answer[8] = {0, 1, 0, 1, 0, 0, 1, 1};
    const int sent[8] = {1, 0, 1, 0, 1, 1, 0, 0};
    auto& port = app.bench.parallel(0x378);
    uint32_t received = 0x7;
    for (int i = 0; i < 8; ++i) {
        port.set_status_inputs(answer[i] ? 0x7F : 0x3F);  // bit 6 = ACK
        app.bench.set_floating_miso_high(answer[i] != 0);
        // Each 16-bit driver write also reaches the status register.
        uint64_t writes = port.writes() - port.status_writes();
        received = received * 2 + static_cast<uint32_t>(clock_bit(s, sent[i]));
        EXPECT_EQ(port.writes() - port.status_writes() - writes, 3u);
        EXPECT_EQ(port.data_register() & 0x01, sent[i]);
        EXPECT_EQ(port.data_register() & 0x02, 0);  // SCK idles low
    }
    EXPECT_EQ(received & 0xFF, 0x53u);
    EXPECT_EQ(received >> 8, 0x7u);
}

TEST(ClockBit, Kavix2SetsDtrInEverySckHighPhase)
{
    test::BenchApp app;
    detect_on_com1(app, ComAdapter::Kavix2);
    LinkState& s = app.state;
    s.SpeedLevel = 3;
    s.DelayUnit = 1;
    clock_bit(s, 0);
    std::vector<std::string> escapes;
    for (const auto& n : app.bench.com_port(1).call_names())
        if (n != "get_modem_status")
            escapes.push_back(n);
    EXPECT_EQ(escapes, (std::vector<std::string>{"CLRDTR", "SETRTS", "SETDTR", "CLRRTS"}));
}

TEST(ReleaseTarget, ComAdapterOnlySetsTheBreakState)
{
    test::BenchApp app;
    detect_on_com1(app, ComAdapter::Kavix1);
    EXPECT_EQ(release_target(app.state), 0);
    EXPECT_EQ(app.bench.com_port(1).call_names(), (std::vector<std::string>{"SETBREAK"}));
}

TEST(ReleaseTarget, PortTestOnAPortThatDoesNotReadBackLeavesTheTargetInReset)
{
    test::BenchApp app;
    // Must come before prepare, after which DirectPortAccess is expected to be set for this
    // family.
    app.bench.set_os_family(OsFamily::Win9x);
    app.prepare();
    ASSERT_TRUE(app.state.DirectPortAccess);
    auto& port = app.bench.parallel(0x378);
    port.set_bidirectional(true);
    port.set_outside_lines(0x00);  // with the drivers off the lines read 0x00, not 0xC0
    LinkState& s = app.state;
    // The return value is 0 although RESET stays low, so a caller cannot tell from it that the
    // target is running.
    EXPECT_EQ(release_target(s), 0);
    EXPECT_FALSE(app.chip().reset_line());
    // Control bit 5 turns off the data drivers of a bidirectional port. It is still set after the
    // release and goes away only with lines_low.
    EXPECT_TRUE(port.control_register() & 0x20);
    EXPECT_EQ(lines_low(s), 0);
    EXPECT_FALSE(port.control_register() & 0x20);

    // A standard port reads back what was written: the test passes and RESET goes high.
    port.set_bidirectional(false);
    EXPECT_EQ(release_target(s), 0);
    EXPECT_TRUE(app.chip().reset_line());
    EXPECT_FALSE(port.control_register() & 0x20);
}

TEST(ReleaseTarget, WithoutAnyParallelBackendItRefuses)
{
    test::BenchApp app;
    app.bench.set_port_driver(sim::DriverState::Absent);
    app.prepare();
    ASSERT_FALSE(app.state.PortDriverLoaded);
    EXPECT_EQ(release_target(app.state), 1);
    EXPECT_EQ(app.state.ErrorText, "DLPORTIO not installed");
    // Unlike the release, pulling the lines low reports success even without a backend.
    EXPECT_EQ(lines_low(app.state), 0);
    // The refusal is reported through ErrorText alone; no message box appears, so no port access
    // was attempted.
    EXPECT_TRUE(app.ui.boxes.empty());
}

TEST(ResetPulses, LeaveTheTargetInResetWithSckAndMosiLow)
{
    for (bool long_pulse : {false, true}) {
        test::BenchApp app;
        app.prepare();
        app.bench.enable_trace(true);
        LinkState& s = app.state;
        // Starts with bits 0, 1 and 3 set, so finding all of them clear afterwards is the work of
        // the pulse and not the initial state. Bit 0 is MOSI and bit 1 is SCK.
        s.LptDataImage = 0x0B;
        port_write_data(s);
        uint64_t t0 = app.bench.clock().now_ns();
        EXPECT_EQ(long_pulse ? reset_pulse_long(s) : reset_pulse_short(s), 0);
        uint64_t ms = (app.bench.clock().now_ns() - t0) / 1000000;
        EXPECT_EQ(s.LptDataImage & 0x0B, 0u);
        EXPECT_FALSE(app.chip().reset_line());
        // short: 50 ms calibration + 30 + pulse + 100; long: 1 + 201 + 100
        // (each millisecond wait may end up to 1 ms early with the tick's granularity)
        EXPECT_GE(ms, long_pulse ? 299u : 177u);
        // The lower bounds are the sums less 1 ms for each of three waits: 302 - 3 = 299 for the
        // long pulse and 180 - 3 = 177 for the short one. The upper bounds leave room for the
        // short pulse itself and for the port accesses.
        EXPECT_LE(ms, long_pulse ? 305u : 185u);
        EXPECT_NE(app.bench.trace().find("RESET high"), std::string::npos);
    }
}
