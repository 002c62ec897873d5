// COM-port opening, the Kavix line operations and the adapter detection on
// the bench's COM ports.
#include <gtest/gtest.h>

#include "portio/com_adapter.h"
#include "support/bench_app.h"

using namespace tavrik;
using tavrik::sim::ComAdapter;
using tavrik::sim::ComPortState;

namespace {

struct ComBench {
    ComBench(int n = 1)
    {
        app.prepare();
        app.use_com(n);
        number = n;
    }
    sim::SimComPort& port() { return app.bench.com_port(number); }
    uint64_t now_ms() { return app.bench.clock().now_ns() / 1000000; }
    test::BenchApp app;
    int number;
};

// Keeps the order of the remaining calls. Status reads are dropped because the tests pin down the
// sequence of line changes, not how often the inputs are polled.
std::vector<std::string> without_status_reads(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const auto& n : names)
        if (n != "get_modem_status")
            out.push_back(n);
    return out;
}

} // namespace

TEST(ComOpen, ConfiguresTheLineSettingsAndKeepsTheRest)
{
    ComBench b;
    b.app.bench.set_com_port(1, ComPortState::Present);
    // Taken before the open, so the later comparison shows that com_open writes back the fields it
    // does not set itself.
    const uint64_t system_fields = b.port().settings.system_fields;
    ASSERT_EQ(com_open(b.app.state), 0);
    EXPECT_TRUE(b.app.state.ComPortOpen);
    EXPECT_EQ(b.port().settings.BaudRate, 9600u);
    EXPECT_EQ(b.port().settings.ByteSize, 8);
    EXPECT_EQ(b.port().settings.Parity, ComParity::None);
    EXPECT_EQ(b.port().settings.StopBits, ComStopBits::One);
    EXPECT_EQ(b.port().settings.system_fields, system_fields);
    EXPECT_EQ(b.port().timeouts.ReadIntervalTimeout, 3u);
    EXPECT_EQ(b.port().timeouts.ReadTotalTimeoutConstant, 5u);
    // get_state has to come before set_state: the block read from the port carries the system
    // fields that must survive the change.
    EXPECT_EQ(b.port().call_names(),
              (std::vector<std::string>{"open", "get_state", "set_state", "set_timeouts"}));
    // A second open makes no system call.
    b.port().clear_calls();
    EXPECT_EQ(com_open(b.app.state), 0);
    EXPECT_TRUE(b.port().calls().empty());
}

TEST(ComOpen, EachFailureHasItsText)
{
    struct Case {
        const char* what;
        ComPortState state;
        int fail;  // 0 none, 1 get_state, 2 set_state, 3 set_timeouts
        const char* text;
    } cases[] = {
        {"absent", ComPortState::Absent, 0, "COM-Init-Error!"},
        {"in use", ComPortState::InUse, 0, "COM-Init-Error!"},
        {"settings unreadable", ComPortState::Present, 1, "Kann COM-Port Einstellung nicht lesen."},
        {"settings refused", ComPortState::Present, 2, "Kann COM-Port Einstellung nicht schreiben."},
        {"time-outs refused", ComPortState::Present, 3, "Kann TIMEOUTS nicht schreiben."},
    };
    // Detection is called without a prior com_open, so it has to open the port itself and pass on
    // the text of whichever step failed. A Kavix2 is named in every case, so a failure cannot be
    // put down to a missing adapter.
    for (const auto& c : cases) {
        ComBench b(3);
        b.app.bench.set_com_port(3, c.state, ComAdapter::Kavix2);
        // At most one of the three flags becomes true; with fail at 0 none does, and the port
        // state alone makes the open fail.
        b.port().fail_get_state = c.fail == 1;
        b.port().fail_set_state = c.fail == 2;
        b.port().fail_set_timeouts = c.fail == 3;
        EXPECT_EQ(detect_com_adapter(b.app.state), 1) << c.what;
        EXPECT_EQ(b.app.state.ErrorText, c.text) << c.what;
        EXPECT_FALSE(b.app.state.ComPortOpen) << c.what;
        // A port that refused its settings is not left open, so a later attempt can open it.
        EXPECT_FALSE(b.port().is_open()) << c.what;
        // No line was touched.
        for (const auto& n : b.port().call_names())
            EXPECT_EQ(n.find("RTS") == std::string::npos && n.find("DTR") == std::string::npos &&
                          n.find("BREAK") == std::string::npos,
                      true)
                << c.what;
    }
}

// Each adapter is found by its loop-back, after its waits; Kavix2 keeps the
// break state that the Kavix1 test left set.
TEST(DetectComAdapter, EachAdapterByItsLoopBackAfterItsWaits)
{
    struct Case {
        ComAdapter adapter;
        bool kavix1, kavix2;
        uint64_t ms;
        bool break_left_on;
        std::vector<std::string> escapes;
    };
    const Case cases[] = {
        {ComAdapter::Kavix1, true, false, 100, false, {"SETBREAK", "CLRBREAK"}},
        {ComAdapter::Kavix2, false, true, 350, true, {"SETBREAK", "SETDTR", "CLRDTR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kavix1 ? "Kavix1" : "Kavix2");
        ComBench b;
        b.app.bench.connect_com(1, c.adapter);
        ASSERT_EQ(com_open(b.app.state), 0);
        b.port().clear_calls();
        uint64_t t0 = b.now_ms();
        EXPECT_EQ(detect_com_adapter(b.app.state), 0);
        EXPECT_EQ(b.app.state.Kavix1, c.kavix1);
        EXPECT_EQ(b.app.state.Kavix2, c.kavix2);
        EXPECT_EQ(b.now_ms() - t0, c.ms);
        EXPECT_EQ(b.port().break_on(), c.break_left_on);
        EXPECT_EQ(without_status_reads(b.port().call_names()), c.escapes);
    }
}

TEST(DetectComAdapter, NothingAttachedFailsAfterTheFirstDtrTest)
{
    ComBench b;
    b.app.bench.set_com_port(1, ComPortState::Present);
    // A stale flag from an earlier detection: the failed run must clear it, or the line operations
    // would go on using the rules of an adapter that is gone.
    b.app.state.Kavix2 = true;
    EXPECT_EQ(detect_com_adapter(b.app.state), 1);
    EXPECT_EQ(b.app.state.ErrorText, "No Adaptor found at COM1\n");
    EXPECT_FALSE(b.app.state.Kavix1);
    EXPECT_FALSE(b.app.state.Kavix2);
    auto names = without_status_reads(b.port().call_names());
    // Without an answer to the set DTR the detection gives up at once, so the matching CLRDTR is
    // not sent.
    EXPECT_EQ(names.back(), "SETDTR");
}

TEST(ComLines, InversionsAreDecidedAtEveryCall)
{
    ComBench b;
    b.app.bench.set_com_port(1, ComPortState::Present);
    ASSERT_EQ(com_open(b.app.state), 0);
    PortAccess& s = b.app.state;
    // Each row gives the request expected for one line level. Kavix1 inverts SCK and MOSI, so a
    // low level there means setting the RS-232 line; RESET follows the break state directly on
    // both adapters, hence the equal columns.
    struct Step {
        void (*op)(PortAccess&);
        const char* kavix1;
        const char* kavix2;
    } steps[] = {{com_sck_low, "SETRTS", "CLRRTS"},     {com_sck_high, "CLRRTS", "SETRTS"},
                 {com_mosi_low, "SETDTR", "CLRDTR"},    {com_mosi_high, "CLRDTR", "SETDTR"},
                 {com_reset_low, "CLRBREAK", "CLRBREAK"}, {com_reset_high, "SETBREAK", "SETBREAK"}};
    for (const auto& st : steps) {
        // The flag changes between calls on the same open port, so a rule fixed when the port was
        // opened would fail on the second pass.
        for (bool k1 : {true, false}) {
            s.Kavix1 = k1;
            s.Kavix2 = false;  // neither flag: the Kavix2 rule
            b.port().clear_calls();
            st.op(s);
            EXPECT_EQ(b.port().call_names(), (std::vector<std::string>{k1 ? st.kavix1 : st.kavix2}));
        }
    }
}

TEST(ComLines, MisoReadsDsrInvertedOnKavix1AndCtsOnKavix2)
{
    ComBench b;
    sim::AvrTarget& chip = b.app.bench.insert_target("ATmega8");
    PortAccess& s = b.app.state;
    // A chip driving MISO low shows as DSR on through Kavix1's inversion.
    chip.faults().miso = sim::MisoFault::StuckLow;
    b.app.bench.connect_com(1, ComAdapter::Kavix1);
    ASSERT_EQ(detect_com_adapter(s), 0);
    com_reset_low(s);
    EXPECT_EQ(com_read_miso(s), 0);
    EXPECT_TRUE(s.ModemStatus & kModemDsrOn);
    // A chip held in reset before Programming Enable leaves MISO open: the
    // RS-232 receiver reads its open input as off, which Kavix1 shows as 1.
    chip.faults().miso = sim::MisoFault::None;
    EXPECT_EQ(com_read_miso(s), 1);
    EXPECT_FALSE(s.ModemStatus & kModemDsrOn);

    // On Kavix2 MISO is CTS as it is: driven high it is on, open it is off.
    b.app.bench.connect_com(1, ComAdapter::Kavix2);
    s.Kavix1 = false;
    s.Kavix2 = true;
    chip.faults().miso = sim::MisoFault::StuckHigh;
    EXPECT_EQ(com_read_miso(s), 1);
    EXPECT_TRUE(s.ModemStatus & kModemCtsOn);
    b.app.bench.remove_target();
    EXPECT_EQ(com_read_miso(s), 0);
    EXPECT_FALSE(s.ModemStatus & kModemCtsOn);
}
