// COM1..COM8: states, injected failures of the settings calls, the modem
// lines, the recorded calls, and the two Kavix adapters' wiring.
#include <gtest/gtest.h>

#include "bench/host/bench.h"

namespace tavrik::sim {
namespace {

// Ports are absent until set up. An open port refuses a second open until it is closed, and a
// closed handle refuses both another close and an escape.
TEST(ComPort, AbsentAndBusyPortsCannotBeOpenedAndOpeningIsExclusive)
{
    Bench bench;
    ComSystem& com = bench.com_system();
    EXPECT_EQ(com.open("COM1"), kInvalidComHandle);
    bench.set_com_port(2, ComPortState::InUse);
    EXPECT_EQ(com.open("COM2"), kInvalidComHandle);
    bench.set_com_port(3, ComPortState::Present);
    const ComHandle h = com.open("COM3");
    ASSERT_NE(h, kInvalidComHandle);
    EXPECT_EQ(com.open("COM3"), kInvalidComHandle);
    EXPECT_EQ(com.open("COM9"), kInvalidComHandle);
    EXPECT_TRUE(com.close(h));
    EXPECT_FALSE(com.close(h));
    EXPECT_FALSE(com.escape(h, ComEscape::SETRTS)) << "closed handle";
    EXPECT_NE(com.open("COM3"), kInvalidComHandle);
}

TEST(ComPort, SettingsCallsCanBeMadeToFailAndKeepTheSystemFields)
{
    Bench bench;
    bench.set_com_port(1, ComPortState::Present);
    SimComPort& port = bench.com_port(1);
    ComSystem& com = bench.com_system();
    const ComHandle h = com.open("COM1");
    ComSettings s;
    ASSERT_TRUE(com.get_state(h, s));
    // get_state hands out fields that belong to the system; the settings are read, changed in
    // BaudRate alone and written back, so these fields return as they were.
    EXPECT_EQ(s.system_fields, port.settings.system_fields);
    s.BaudRate = 9600;
    ASSERT_TRUE(com.set_state(h, s));
    EXPECT_EQ(port.settings.BaudRate, 9600u);
    ComTimeouts to{3, 0, 5, 0, 0};
    ASSERT_TRUE(com.set_timeouts(h, to));
    // Third of the five values given above.
    EXPECT_EQ(port.timeouts.ReadTotalTimeoutConstant, 5u);

    port.fail_get_state = true;
    EXPECT_FALSE(com.get_state(h, s));
    port.fail_set_state = true;
    EXPECT_FALSE(com.set_state(h, s));
    port.fail_set_timeouts = true;
    EXPECT_FALSE(com.set_timeouts(h, to));
    // Failed calls are recorded like good ones, two rounds of three after the open, and the last
    // one carries ok = false.
    EXPECT_EQ(port.call_names(),
              (std::vector<std::string>{"open", "get_state", "set_state", "set_timeouts",
                                        "get_state", "set_state", "set_timeouts"}));
    EXPECT_FALSE(port.calls().back().ok);
}

TEST(ComPort, EscapesDriveTheLinesAndEveryCallIsRecordedWithItsTime)
{
    Bench bench;
    bench.set_com_port(4, ComPortState::Present);
    SimComPort& port = bench.com_port(4);
    // The two lines start at different levels, so a mix-up of them shows at once.
    port.rts_on_open = false;
    port.dtr_on_open = true;
    ComSystem& com = bench.com_system();
    const uint64_t t0 = bench.clock().now_ns();
    const ComHandle h = com.open("COM4");
    EXPECT_FALSE(port.rts());
    EXPECT_TRUE(port.dtr());
    EXPECT_FALSE(port.break_on());
    struct Step {
        ComEscape e;
        bool rts, dtr, brk;
    };
    // Each step moves one line and builds on the step before, so the order matters: SETBREAK, for
    // one, must leave RTS high and DTR low as the first two steps put them.
    for (const Step& s : {Step{ComEscape::SETRTS, true, true, false},
                          Step{ComEscape::CLRDTR, true, false, false},
                          Step{ComEscape::SETBREAK, true, false, true},
                          Step{ComEscape::CLRRTS, false, false, true},
                          Step{ComEscape::SETDTR, false, true, true},
                          Step{ComEscape::CLRBREAK, false, true, false}}) {
        EXPECT_TRUE(com.escape(h, s.e));
        EXPECT_EQ(port.rts(), s.rts) << escape_name(s.e);
        EXPECT_EQ(port.dtr(), s.dtr) << escape_name(s.e);
        EXPECT_EQ(port.break_on(), s.brk) << escape_name(s.e);
    }
    // Starts non-zero, so that 0 afterwards proves the call wrote it.
    uint32_t status = 0xFFFF;
    EXPECT_TRUE(com.get_modem_status(h, status));
    EXPECT_EQ(status, 0u) << "nothing attached";
    com.close(h);
    EXPECT_FALSE(port.dtr()) << "lines drop when the port is closed";
    const auto& calls = port.calls();
    // One open, six escapes, one status read and one close. Index 3 is thus the third escape, and
    // index 7 the status read.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[3].name(), "SETBREAK");
    EXPECT_EQ(calls[7].name(), "get_modem_status");
    // A call is stamped after its own 20 us: the open at t0 + 20000 ns, the close, at index 8, at
    // t0 + 180000.
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].time_ns, t0 + 20000 * (i + 1)) << "20 us per COM call";

    // Long runs keep the first calls and count the rest.
    port.clear_calls();
    // With room for two, the open and SETRTS are kept and CLRRTS is just counted. The total of 3
    // also shows that clear_calls set the counter back, as nine calls came before.
    port.call_limit = 2;
    const ComHandle again = com.open("COM4");
    com.escape(again, ComEscape::SETRTS);
    com.escape(again, ComEscape::CLRRTS);
    EXPECT_EQ(port.call_names(), (std::vector<std::string>{"open", "SETRTS"}));
    EXPECT_EQ(port.calls_total(), 3u);
}

// Describes one adapter's wiring by requests, so that one test body can serve both, though Kavix1
// inverts the two lines.
struct KavixCase {
    ComAdapter kind;
    // the requests that put SCK and MOSI high and low at the target
    ComEscape sck_high, sck_low, mosi_high, mosi_low;
    uint32_t miso_high_status;  // status bits with MISO high and nothing else on
};

class KavixWiring : public ::testing::TestWithParam<KavixCase> {};

TEST_P(KavixWiring, LinesInversionsAndLoopBacks)
{
    const KavixCase& k = GetParam();
    Bench bench;
    AvrTarget& t = bench.insert_target("ATmega8");
    bench.connect_com(1, k.kind);
    ComSystem& com = bench.com_system();
    const ComHandle h = com.open("COM1");
    ASSERT_NE(h, kInvalidComHandle);
    com.escape(h, k.sck_high);
    EXPECT_TRUE(t.sck_line());
    com.escape(h, k.sck_low);
    EXPECT_FALSE(t.sck_line());
    com.escape(h, k.mosi_high);
    EXPECT_TRUE(t.mosi_line());
    com.escape(h, k.mosi_low);
    EXPECT_FALSE(t.mosi_line());
    com.escape(h, ComEscape::SETBREAK);
    EXPECT_TRUE(t.reset_line()) << "break state = RESET high on both adapters";
    com.escape(h, ComEscape::CLRBREAK);
    EXPECT_FALSE(t.reset_line());

    uint32_t s = 0;
    t.faults().miso = MisoFault::StuckHigh;
    com.get_modem_status(h, s);
    // Masked to CTS and DSR. MISO high gives neither bit on Kavix1 and CTS on Kavix2, where DTR
    // also loops back to DSR; DTR must be low for that, and the mosi_low request above has left it
    // so.
    EXPECT_EQ(s & (kModemCtsOn | kModemDsrOn), k.miso_high_status & (kModemCtsOn | kModemDsrOn));
    t.faults().miso = MisoFault::StuckLow;
    com.get_modem_status(h, s);
    EXPECT_NE(s & (kModemCtsOn | kModemDsrOn), k.miso_high_status & (kModemCtsOn | kModemDsrOn));

    // Loop-backs: Kavix1 shows the break state on RING, Kavix2 shows DTR on DSR.
    const bool kavix1 = k.kind == ComAdapter::Kavix1;
    com.escape(h, ComEscape::SETBREAK);
    com.get_modem_status(h, s);
    EXPECT_EQ((s & kModemRingOn) != 0, kavix1);
    com.escape(h, ComEscape::CLRBREAK);
    com.get_modem_status(h, s);
    EXPECT_EQ(s & kModemRingOn, 0u);
    if (!kavix1) {
        com.escape(h, ComEscape::SETDTR);
        com.get_modem_status(h, s);
        EXPECT_NE(s & kModemDsrOn, 0u);
        com.escape(h, ComEscape::CLRDTR);
        com.get_modem_status(h, s);
        EXPECT_EQ(s & kModemDsrOn, 0u);
    }
}

// Kavix1 raises SCK and MOSI by clearing RTS and DTR, Kavix2 by setting them. The last argument
// turns the kind into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Adapters, KavixWiring,
    ::testing::Values(KavixCase{ComAdapter::Kavix1, ComEscape::CLRRTS, ComEscape::SETRTS,
                                ComEscape::CLRDTR, ComEscape::SETDTR, 0},
                      KavixCase{ComAdapter::Kavix2, ComEscape::SETRTS, ComEscape::CLRRTS,
                                ComEscape::SETDTR, ComEscape::CLRDTR, kModemCtsOn}),
    [](const auto& c) { return c.param.kind == ComAdapter::Kavix1 ? "Kavix1" : "Kavix2"; });

// Only the port wired with connect_com reaches the target; set_com_port puts an adapter on COM1
// with nothing behind it.
TEST(ComPort, AdapterWithoutTargetAndAdapterKindsPerPort)
{
    Bench bench;
    AvrTarget& t = bench.insert_target("ATmega8");
    bench.connect_com(2, ComAdapter::Kavix2);
    bench.set_com_port(1, ComPortState::Present, ComAdapter::Kavix1);
    EXPECT_EQ(bench.com_port(1).adapter(), ComAdapter::Kavix1);
    EXPECT_EQ(bench.com_port(2).adapter(), ComAdapter::Kavix2);
    ComSystem& com = bench.com_system();
    const ComHandle h1 = com.open("COM1");
    com.escape(h1, ComEscape::SETBREAK);
    EXPECT_FALSE(t.reset_line()) << "the target hangs on COM2";
    uint32_t s = 0;
    com.get_modem_status(h1, s);
    // The break loop-back is in the adapter and works without a chip, so RING is the one bit on.
    EXPECT_EQ(s, kModemRingOn) << "floating MISO reads high: DSR off on Kavix1";
    const ComHandle h2 = com.open("COM2");
    com.escape(h2, ComEscape::SETBREAK);
    EXPECT_TRUE(t.reset_line());
}

} // namespace
} // namespace tavrik::sim
