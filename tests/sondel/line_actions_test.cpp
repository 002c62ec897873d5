// Every cell of the tester's line-action tables: the parallel port's data
// register after each command for every PIC interface and the AVR side,
// and on COM ports the exact modem-line requests with their virtual times.
#include <gtest/gtest.h>

#include "sondel/line_actions.h"
#include "sondel/resources/ids.h"
#include "sondel/tester_app.h"
#include "support/tester_bench.h"

namespace tavrik::sondel {
namespace {

using sim::ComAdapter;
using sim::ParallelAdapterKind;
using test::TesterBench;

// The 9x family's direct port instructions: one register write per data
// write, two register reads (data and status) per read.
struct LineFixture : TesterBench {
    LineFixture()
    {
        bench.set_os_family(OsFamily::Win9x);
        process_start(state, platform);
    }
    uint64_t port_reads() { return bench.parallel(0x378).reads() / 2; }

    // Runs the line action from `start` and returns the data register
    // after it, or -1 when the command wrote nothing.
    int drive_from(uint32_t start, int command)
    {
        state.LptDataImage = start;
        const uint64_t before = writes();
        int level = 0;
        EXPECT_EQ(run_line_action(state, command, level), 0);
        const uint64_t written = writes() - before;
        EXPECT_LE(written, 1u);
        return written == 0 ? -1 : data_register();
    }
};

struct ParallelCell {
    const char* command_name;
    int command;
    char pic_interface;
    char vpp_switch;
    int from_00;  // data register after the command from image 0x00 (-1: nothing written)
    int from_ff;  // and from image 0xFF
};

constexpr int kNone = -1;

TEST(TesterLineActions, PicSideOnTheParallelPortForEveryInterface)
{
    const ParallelCell cells[] = {
        // AN589 based
        {"Set MCLR to 13V", id::kMclr13V, '1', '3', 0x08, 0xEF},
        {"MCLR low", id::kMclrLow, '1', '3', 0x10, 0xF7},
        {"CLK-high", id::kClkHigh, '1', '3', 0x02, 0xDF},
        {"CLK-low", id::kClkLow, '1', '3', 0x00, 0xFD},
        {"Data-out high", id::kDataOutHigh, '1', '3', 0x01, 0xFB},
        {"Data-out-low", id::kDataOutLow, '1', '3', 0x00, 0xFA},
        // P16PRO, Vpp switched by D3
        {"Set MCLR to 13V", id::kMclr13V, '2', '3', 0x10, 0xF7},
        {"MCLR low", id::kMclrLow, '2', '3', 0x08, 0xEF},
        {"CLK-high", id::kClkHigh, '2', '3', 0x02, 0xDF},
        {"CLK-low", id::kClkLow, '2', '3', 0x00, 0xFD},
        {"Data-out high", id::kDataOutHigh, '2', '3', 0x01, 0xFF},
        {"Data-out-low", id::kDataOutLow, '2', '3', 0x00, 0xFE},
        // P16PRO, Vpp switched by D4
        {"Set MCLR to 13V", id::kMclr13V, '2', '4', 0x08, 0xEF},
        {"MCLR low", id::kMclrLow, '2', '4', 0x10, 0xF7},
        {"Data-out high", id::kDataOutHigh, '2', '4', 0x01, 0xFF},
        {"Data-out-low", id::kDataOutLow, '2', '4', 0x00, 0xFE},
        // no interface: only the clock lines move
        {"Set MCLR to 13V", id::kMclr13V, '0', '3', kNone, kNone},
        {"MCLR low", id::kMclrLow, '0', '3', kNone, kNone},
        {"CLK-high", id::kClkHigh, '0', '3', 0x02, 0xDF},
        {"CLK-low", id::kClkLow, '0', '3', 0x00, 0xFD},
        {"Data-out high", id::kDataOutHigh, '0', '3', kNone, kNone},
        {"Data-out-low", id::kDataOutLow, '0', '3', kNone, kNone},
        {"Data-out high", id::kDataOutHigh, 'x', '3', kNone, kNone},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::string(c.command_name) + ", interface " + c.pic_interface + ", Vpp D" + c.vpp_switch);
        LineFixture f;
        f.state.PicInterface = c.pic_interface;
        f.state.VppSwitch = c.vpp_switch;
        EXPECT_EQ(f.drive_from(0x00, c.command), c.from_00);
        EXPECT_EQ(f.drive_from(0xFF, c.command), c.from_ff);
    }
}

TEST(TesterLineActions, AvrSideOnTheParallelPortWhateverThePicInterface)
{
    const ParallelCell cells[] = {
        {"Reset-high", id::kResetHigh, 0, 0, 0x08, 0xFF}, {"Reset-low", id::kResetLow, 0, 0, 0x00, 0xF7},
        {"SCK-high", id::kSckHigh, 0, 0, 0x02, 0xFF},     {"SCK-low", id::kSckLow, 0, 0, 0x00, 0xFD},
        {"MOSI-high", id::kMosiHigh, 0, 0, 0x01, 0xFF},   {"MOSI-low", id::kMosiLow, 0, 0, 0x00, 0xFE},
        // The rescue clock line for the chip's XTAL1 / CLKI.
        {"XTAL1-high", id::kXtalHigh, 0, 0, 0x04, 0xFF},  {"XTAL1-low", id::kXtalLow, 0, 0, 0x00, 0xFB},
    };
    // With inverted buffers the AVR side's writes still go out unchanged.
    for (char pic_interface : {'0', '1', '3'}) {
        for (const auto& c : cells) {
            SCOPED_TRACE(std::string(c.command_name) + ", interface " + pic_interface);
            LineFixture f;
            f.state.PicInterface = pic_interface;
            f.state.PicSideActive = false;
            EXPECT_EQ(f.drive_from(0x00, c.command), c.from_00);
            EXPECT_EQ(f.drive_from(0xFF, c.command), c.from_ff);
        }
    }
}

TEST(TesterLineActions, InvertedBuffersPutTheComplementOnThePicSideLines)
{
    LineFixture f;
    f.state.PicInterface = '3';
    f.bench.set_parallel_adapter(0x378, ParallelAdapterKind::P16ProInverted);
    // "Data-out high" from image 0x04: the physical D0 goes low, every other
    // line carries the complement of the image, and the PIC sees data high.
    EXPECT_EQ(f.drive_from(0x04, id::kDataOutHigh), 0xFA);
    EXPECT_TRUE(f.bench.pic_lines(0x378)->data);
}

TEST(TesterLineActions, ReadsOnTheParallelPort)
{
    struct Case {
        const char* what;
        ParallelAdapterKind attached;
        char pic_interface;
        bool pic_side;
        int command;
        uint64_t reads;
        bool ack_pin;
        int level;
    };
    const Case cases[] = {
        // Read Data-in sets D0 and D2 (the data line free), writes, reads twice.
        {"P16PRO loops D0 back", ParallelAdapterKind::P16Pro, '2', true, id::kReadDataIn, 2, true, 1},
        {"inverted P16PRO: ACK low reads high", ParallelAdapterKind::P16ProInverted, '3', true, id::kReadDataIn, 2,
         false, 1},
        {"AN589 with its buffer off: pull-up", ParallelAdapterKind::An589, '1', true, id::kReadDataIn, 2, true, 1},
        // Read MISO reads once; with inverted buffers the AVR side still reads complemented.
        {"open MISO", ParallelAdapterKind::None, '0', false, id::kReadMiso, 1, true, 1},
        {"open MISO behind inverted buffers", ParallelAdapterKind::None, '3', false, id::kReadMiso, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineFixture f;
        f.bench.set_parallel_adapter(0x378, c.attached);
        f.state.PicInterface = c.pic_interface;
        f.state.PicSideActive = c.pic_side;
        const uint64_t reads = f.port_reads();
        int level = -1;
        EXPECT_EQ(run_line_action(f.state, c.command, level), 0);
        EXPECT_EQ(f.port_reads() - reads, c.reads);
        EXPECT_EQ(f.bench.parallel(0x378).ack_line(), c.ack_pin);
        EXPECT_EQ(level, c.level);
        if (c.command == id::kReadDataIn) {
            EXPECT_EQ(f.state.LptDataImage & 0x05u, 0x05u);
        }
    }
}

// The COM calls since `from`, as "NAME@ms" with the virtual time after the
// first of them rounded to 10 ms: delay_ms counts the millisecond tick, so
// a wait of n ms lasts between n - 1 and n ms, depending on where in its
// first millisecond it starts.
std::vector<std::string> timed_calls(sim::SimComPort& port, std::size_t from)
{
    std::vector<std::string> out;
    const auto& calls = port.calls();
    if (from >= calls.size())
        return out;
    const uint64_t t0 = calls[from].time_ns;
    for (std::size_t i = from; i < calls.size(); ++i)
        out.push_back(calls[i].name() + "@" + std::to_string((calls[i].time_ns - t0 + 5'000'000) / 10'000'000 * 10));
    return out;
}

struct ComFixture : LineFixture {
    explicit ComFixture(ComAdapter kind)
    {
        bench.set_com_port(1, sim::ComPortState::Present, kind);
        state.ComPortSelected = true;
        state.PortName = state.ComDeviceName = "COM1";
    }
    // The COM calls one command makes, with their times.
    std::vector<std::string> requests_of(int command)
    {
        int level = 0;
        const std::size_t from = bench.com_port(1).calls().size();
        EXPECT_EQ(run_line_action(state, command, level), 0);
        return timed_calls(bench.com_port(1), from);
    }
};

// The detection with its 100 ms after each line change; it ends at 200 ms
// on Kavix1 and at 300 ms on Kavix2 (each call costs the bench 20 us).
const std::vector<std::string> kKavix1Detection{"SETBREAK@0", "get_modem_status@100", "CLRBREAK@100",
                                                "get_modem_status@200"};
const std::vector<std::string> kKavix2Detection{"SETBREAK@0", "get_modem_status@100", "SETDTR@100",
                                                "get_modem_status@200", "CLRDTR@200", "get_modem_status@300"};

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A command's own calls, "NAME" or "NAME+ms", as made from `start_ms` on.
std::vector<std::string> timed_from(int start_ms, const std::vector<std::string>& steps)
{
    std::vector<std::string> out;
    for (const auto& step : steps) {
        const auto plus = step.find('+');
        const int offset = plus == std::string::npos ? 0 : std::stoi(step.substr(plus + 1));
        out.push_back(step.substr(0, plus) + "@" + std::to_string(start_ms + offset));
    }
    return out;
}

struct ComCell {
    const char* command_name;
    int command;
    std::vector<std::string> kavix1;
    std::vector<std::string> kavix2;
};

TEST(TesterLineActions, EveryCommandOnBothComAdaptersAfterItsDetection)
{
    // The reads preset their lines, wait 50 ms and read the status four times.
    const std::vector<std::string> read1{"get_modem_status",    "CLRBREAK",           "CLRDTR",
                                         "get_modem_status+50", "get_modem_status+50", "get_modem_status+50",
                                         "get_modem_status+50"};
    const std::vector<std::string> read2{"get_modem_status",    "SETDTR",             "CLRRTS",
                                         "get_modem_status+50", "get_modem_status+50", "get_modem_status+50",
                                         "get_modem_status+50"};
    const ComCell cells[] = {
        {"Set MCLR to 13V", id::kMclr13V, {"CLRBREAK"}, {"SETBREAK"}},
        {"MCLR low", id::kMclrLow, {"SETBREAK"}, {"CLRBREAK"}},
        {"CLK-high", id::kClkHigh, {"CLRRTS"}, {"CLRDTR", "SETRTS"}},
        {"CLK-low", id::kClkLow, {"SETRTS"}, {"SETDTR", "CLRRTS"}},
        {"Data-out high", id::kDataOutHigh, {"CLRDTR"}, {"CLRRTS", "SETDTR"}},
        {"Data-out-low", id::kDataOutLow, {"SETDTR"}, {"SETRTS", "CLRDTR"}},
        {"Read Data-in", id::kReadDataIn, read1, read2},
        {"Reset-high", id::kResetHigh, {"SETBREAK"}, {"SETBREAK", "CLRDTR"}},
        {"Reset-low", id::kResetLow, {"CLRBREAK"}, {"CLRBREAK", "SETDTR"}},
        {"SCK-high", id::kSckHigh, {"CLRRTS"}, {"CLRDTR", "SETRTS"}},
        {"SCK-low", id::kSckLow, {"SETRTS"}, {"SETDTR", "CLRRTS"}},
        {"MOSI-high", id::kMosiHigh, {"CLRDTR"}, {"CLRRTS", "CLRBREAK", "SETDTR"}},
        {"MOSI-low", id::kMosiLow, {"SETDTR"}, {"SETRTS", "CLRDTR"}},
        {"Read MISO", id::kReadMiso, read1, read2},
    };
    for (const auto& c : cells) {
        for (ComAdapter kind : {ComAdapter::Kavix1, ComAdapter::Kavix2}) {
            const bool k1 = kind == ComAdapter::Kavix1;
            SCOPED_TRACE(std::string(c.command_name) + (k1 ? " on Kavix1" : " on Kavix2"));
            const auto& detection = k1 ? kKavix1Detection : kKavix2Detection;
            const auto own = timed_from(k1 ? 200 : 300, k1 ? c.kavix1 : c.kavix2);
            ComFixture f(kind);
            // The first command opens the port (without any settings call).
            EXPECT_EQ(f.requests_of(c.command), joined(joined({"open@0"}, detection), own));
            // The next one finds it open and detects again.
            EXPECT_EQ(f.requests_of(c.command), joined(detection, own));
            EXPECT_TRUE(f.ui.boxes.empty());
        }
    }
}

TEST(TesterLineActions, ComReadsTakeTheAdaptersInversions)
{
    enum class Socket { DrivenHigh, DrivenLow, Empty };
    struct Case {
        ComAdapter kind;
        int command;
        Socket socket;
        int level;
    };
    // Kavix1 reads its inputs inverted, Kavix2 straight. An empty socket
    // leaves the RS-232 receiver's input open, which reads as off: 1 through
    // Kavix1's inversion, 0 on Kavix2.
    const Case cases[] = {
        {ComAdapter::Kavix1, id::kReadMiso, Socket::DrivenHigh, 1},
        {ComAdapter::Kavix1, id::kReadMiso, Socket::DrivenLow, 0},
        {ComAdapter::Kavix1, id::kReadMiso, Socket::Empty, 1},
        {ComAdapter::Kavix2, id::kReadMiso, Socket::DrivenHigh, 1},
        {ComAdapter::Kavix2, id::kReadMiso, Socket::DrivenLow, 0},
        {ComAdapter::Kavix2, id::kReadMiso, Socket::Empty, 0},
        // Kavix1 brings no socket line to CTS: it reads off, 1 through the inversion.
        {ComAdapter::Kavix1, id::kReadDataIn, Socket::DrivenLow, 1},
        {ComAdapter::Kavix1, id::kReadDataIn, Socket::Empty, 1},
        {ComAdapter::Kavix2, id::kReadDataIn, Socket::DrivenHigh, 1},
        {ComAdapter::Kavix2, id::kReadDataIn, Socket::DrivenLow, 0},
        {ComAdapter::Kavix2, id::kReadDataIn, Socket::Empty, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.command) +
                     " " + std::to_string(static_cast<int>(c.socket)));
        ComFixture f(c.kind);
        if (c.socket != Socket::Empty) {
            sim::AvrTarget& chip = f.bench.insert_target("ATmega8");
            chip.faults().miso =
                c.socket == Socket::DrivenHigh ? sim::MisoFault::StuckHigh : sim::MisoFault::StuckLow;
            f.bench.connect_com(1, c.kind);
        }
        int level = -1;
        ASSERT_EQ(run_line_action(f.state, c.command, level), 0);
        EXPECT_EQ(level, c.level);
    }
}

} // namespace
} // namespace tavrik::sondel
