// The adapter tester on the Linux back ends: the fake kernel's ppdev node and
// tty forward to the simulated bench's ports, so Sondel's line commands run
// through the real ppdev and tty code, and a port that cannot be used gives
// the same plain advice as in the programmer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "linux/bench_devices.h"
#include "sondel/resources/ids.h"
#include "sondel/tester_app.h"
#include "support/tester_bench.h"

using namespace tavrik;
using namespace tavrik::linux_hw;
using namespace tavrik::linux_hw::fake;

namespace {

namespace sid = sondel::id;

struct LinuxTester {
    test::TesterBench t;
    FakeKernel kernel;
    PortSettings settings;
    LinuxBackEnds back_ends;

    LinuxTester()
    {
        kernel.add_parport(0, 0x378, std::make_shared<BenchParport>(t.bench, 0x378));
        kernel.add_tty("/dev/ttyS0", std::make_shared<BenchTty>(t.bench, 1));
    }
    // Starts the tester on the Linux back ends with sondel.cfg holding `stored`.
    void start(const std::string& stored)
    {
        t.write_settings(stored);
        back_ends.put_into(t.platform, kernel, settings);
        ASSERT_TRUE(t.start());
    }
    bool logged(const std::string& prefix) const
    {
        return std::any_of(kernel.log.begin(), kernel.log.end(),
                           [&prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

TEST(SondelOnLinux, PpdevDrivesAnInvertedP16ProAndReadsItsDataLine)
{
    LinuxTester f;
    f.t.bench.set_parallel_adapter(0x378, sim::ParallelAdapterKind::P16ProInverted);
    f.start("03780033");
    // The stored P16PRO answered its silent probe through ppdev, claimed
    // exclusively before the first register request.
    EXPECT_TRUE(f.t.ui.boxes.empty());
    ASSERT_GE(f.kernel.log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(f.kernel.log.begin(), f.kernel.log.begin() + 3),
              (std::vector<std::string>{"open /dev/parport0 rw", "ioctl /dev/parport0 PPEXCL",
                                        "ioctl /dev/parport0 PPCLAIM"}));

    // The inverted buffers: D1 physically low, the PIC's clock high.
    f.t.press(sid::kClkHigh);
    EXPECT_EQ(f.t.data_register() & 0x02, 0);
    EXPECT_TRUE(f.t.bench.pic_lines(0x378)->clock);
    // The P16PRO loops its data line back: high, read inverted from ACK.
    f.t.press(sid::kReadDataIn);
    EXPECT_TRUE(f.t.window().checked(sid::kDataInHigh));
    EXPECT_FALSE(f.t.bench.parallel(0x378).ack_line());
    EXPECT_TRUE(f.t.ui.boxes.empty());
    f.t.exit();
    EXPECT_EQ(f.t.settings_bytes(), "03780033");
}

TEST(SondelOnLinux, Kavix1OnATtyIsOpenedWithoutSettingsAndDriven)
{
    LinuxTester f;
    f.t.bench.set_com_port(1, sim::ComPortState::Present, sim::ComAdapter::Kavix1);
    f.start("COM10003");
    f.t.press(sid::kCom1);
    const auto shown = f.t.ui.texts(sid::kInterfaceField);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Kavix1 detected"), shown.end());
    EXPECT_TRUE(f.t.ui.boxes.empty());
    // Opened exclusively, the line settings left as the system has them.
    EXPECT_TRUE(f.logged("ioctl /dev/ttyS0 TIOCEXCL"));
    EXPECT_FALSE(f.logged("tcgetattr"));
    EXPECT_FALSE(f.logged("tcsetattr"));

    f.t.press(sid::kAvrSide);
    f.t.press(sid::kResetHigh);
    EXPECT_TRUE(f.t.bench.com_port(1).break_on());
    f.t.press(sid::kSckLow);
    EXPECT_TRUE(f.t.bench.com_port(1).rts());
    EXPECT_FALSE(f.t.bench.com_port(1).break_on()) << "the next detection clears the break after its test";
    EXPECT_TRUE(f.t.ui.boxes.empty());

    // Choosing a parallel port closes the tty and gives the exclusive use back.
    f.t.click_in_next_dialog({sid::kOk});
    f.t.press(sid::kPort0378);
    EXPECT_TRUE(f.logged("close /dev/ttyS0"));
    EXPECT_FALSE(f.kernel.nodes.at("/dev/ttyS0").exclusive);
}

TEST(SondelOnLinux, APortThatCannotBeUsedSaysWhy)
{
    struct Case {
        const char* what;
        const char* stored;
        int command;
        std::function<void(LinuxTester&)> break_port;
        std::string box;
        bool window_ends;  // the port failure ends the program
    };
    const Case cases[] = {
        // The start's one write claims the port and is skipped when that
        // fails; the next access finds no driver entry and ends the window.
        {"parallel port without access rights", "03780003", sid::kClkHigh,
         [](LinuxTester& f) { f.kernel.nodes.at("/dev/parport0").open_error = EACCES; },
         "Error: Error during driver access!\n\nNo access to /dev/parport0: join the group 'lp' "
         "(sudo usermod -aG lp $USER), then log out and in again.",
         true},
        {"COM port held by another program", "COM10003", sid::kCom1,
         [](LinuxTester& f) { f.kernel.nodes.at("/dev/ttyS0").exclusive = true; },
         "Error: COM-Init-Error!\n\n/dev/ttyS0 is in use by another program (a terminal program, a getty "
         "or ModemManager): close it and try again.",
         false},
        {"COM port without a device", "COM20003", sid::kCom2, [](LinuxTester&) {},
         "Error: COM-Init-Error!\n\n/dev/ttyS1 does not exist: plug the adapter in, or name its device in "
         "tavrik-ports.cfg (for example COM1=/dev/ttyUSB0).",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinuxTester f;
        c.break_port(f);
        f.start(c.stored);
        f.t.press(c.command);
        ASSERT_EQ(f.t.ui.boxes.size(), 1u);
        EXPECT_EQ(f.t.ui.boxes[0].caption + ": " + f.t.ui.boxes[0].text, c.box);
        EXPECT_EQ(sondel::main_window_ended(f.t.state), c.window_ends);
        f.t.exit();
        EXPECT_EQ(f.t.settings_bytes(), c.stored);
    }
}

} // namespace

TEST(SondelOnLinux, WithoutParallelPortsTheParallelItemsGiveTheLinuxAdvice)
{
    LinuxTester f;
    f.kernel.nodes.clear();
    f.kernel.files.clear();
    f.start("COM20003");
    f.t.press(sid::kPort0378);
    ASSERT_EQ(f.t.ui.boxes.size(), 1u);
    EXPECT_EQ(f.t.ui.boxes[0].caption, "ERROR!");
    EXPECT_EQ(f.t.ui.boxes[0].text.rfind("No parallel port found (no /dev/parport device)!", 0), 0u)
        << f.t.ui.boxes[0].text;
    EXPECT_EQ(f.t.ui.boxes[0].text.find("DlPortIO"), std::string::npos);
}
