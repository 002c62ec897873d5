// The programmer's commands on the simulated bench, reached through the
// Linux back ends: the fake kernel's ppdev node and tty forward to the
// bench's parallel port and COM port, so Check, Read and Write run through
// the real ppdev and tty code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "linux/bench_devices.h"
#include "support/bench_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using namespace tavrik::linux_hw;
using namespace tavrik::linux_hw::fake;

namespace {

// An Intel HEX data record with its checksum.
std::string hex_record(uint16_t address, const std::vector<uint8_t>& bytes)
{
    unsigned sum = static_cast<unsigned>(bytes.size()) + (address >> 8) + (address & 0xFF);
    char buf[16];
    std::snprintf(buf, sizeof buf, ":%02X%04X00", static_cast<unsigned>(bytes.size()), address);
    std::string line = buf;
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
        sum += b;
    }
    std::snprintf(buf, sizeof buf, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + buf;
}

struct LinuxBench : ::testing::Test {
    tavrik::test::BenchApp app{"AT90S2313"};
    FakeKernel kernel;
    PortSettings settings;
    LinuxBackEnds back_ends;

    LinuxBench()
    {
        app.bench.set_parallel_access_cost_ns(2000);
        kernel.add_parport(0, 0x378, std::make_shared<BenchParport>(app.bench, 0x378));
    }
    // Starts the program on the Linux back ends with the given tavrik-ports.cfg text.
    void start(const char* port_settings = "")
    {
        settings = parse_port_settings(port_settings);
        back_ends.put_into(app.platform, kernel, settings);
        ASSERT_TRUE(app.start());
    }
    bool shown(const std::string& text) const
    {
        const auto a = app.activity();
        return std::find(a.begin(), a.end(), text) != a.end();
    }
    std::string boxes() const
    {
        std::string all;
        for (const auto& b : app.boxes())
            all += "[" + b.caption + "] " + b.text + "\n";
        return all;
    }
};

} // namespace

TEST_F(LinuxBench, CheckReadAndWriteRunThroughPpdev)
{
    start();
    // The first access claims the port, exclusively, before any register request.
    ASSERT_GE(kernel.log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(kernel.log.begin(), kernel.log.begin() + 4),
              (std::vector<std::string>{"open /dev/parport0 rw", "ioctl /dev/parport0 PPEXCL",
                                        "ioctl /dev/parport0 PPCLAIM", "ioctl /dev/parport0 PPDATADIR forward"}));

    kernel.logging = false;
    app.press(id::kCheck);
    EXPECT_TRUE(shown("OK")) << boxes();
    EXPECT_TRUE(app.boxes().empty()) << boxes();
    EXPECT_EQ(app.window().text(id::kDevId).substr(0, 6), "1E9101");  // AT90S2313

    // Read: the dump shows what the chip holds.
    app.chip().flash()[0] = 0x0C;
    app.chip().flash()[1] = 0x94;
    app.press(id::kRead);
    EXPECT_TRUE(shown("Readback.txt saved")) << boxes();
    const std::string dump = tavrik::test::read_file(app.dir.file("Readback.txt"));
    EXPECT_NE(dump.find("940C"), std::string::npos) << dump.substr(0, 200);

    // Write: a HEX file ends up in the chip.
    tavrik::test::write_file(app.dir.file("blink.hex"),
                     hex_record(0x0000, {0x12, 0x34, 0x56, 0x78}) + ":00000001FF\n");
    app.ui.choose_file(app.dir.file("blink.hex").string());
    app.press(id::kFileOpen);
    app.press(id::kWrite);
    EXPECT_TRUE(app.boxes().empty()) << boxes();
    EXPECT_EQ(app.chip().flash_word(0), 0x3412);
    EXPECT_EQ(app.chip().flash_word(1), 0x7856);
    EXPECT_TRUE(shown("OK"));
    EXPECT_TRUE(kernel.nodes.at("/dev/parport0").claimed) << "claimed for the whole run";
    EXPECT_EQ(kernel.nodes.at("/dev/parport0").opens, 1);
}

TEST_F(LinuxBench, DirectPortInstructionsRunCheckAndTheReleasePortTest)
{
    sim::SimIoBus& bus = app.bench.io_bus();
    kernel.in_hook = [&bus](uint16_t port) { return bus.in8(port); };
    kernel.out_hook = [&bus](uint16_t port, uint8_t value) { bus.out8(port, value); };
    start("direct_io=on\n");
    ASSERT_TRUE(app.state.DirectPortAccess);

    kernel.logging = false;
    app.press(id::kCheck);
    EXPECT_TRUE(shown("OK")) << boxes();
    kernel.clear_log();
    kernel.logging = true;
    app.press(id::kResetRun);
    EXPECT_TRUE(app.boxes().empty()) << boxes();
    // The port test wrote 0xC0 and 0x00 with the drivers off, then RESET
    // went high with the data lines driven again (direction bit clear).
    // (the bench's control register reads its unused bits 6 and 7 high)
    const std::vector<std::string> steps = {"outb 0x37a 0xe0", "outb 0x378 0xc0", "inb 0x378",
                                            "outb 0x378 0x00", "inb 0x378",       "outb 0x37a 0xc0",
                                            "outb 0x378 0x08"};
    auto next = kernel.log.begin();
    for (const auto& step : steps) {
        next = std::find(next, kernel.log.end(), step);
        ASSERT_NE(next, kernel.log.end()) << "missing in order: " << step;
    }
    const sim::SimParallelPort& port = app.bench.parallel(0x378);
    EXPECT_EQ(port.data_register(), 0x08);
    EXPECT_EQ(port.control_register() & 0x20, 0);
    EXPECT_EQ(kernel.faults, 0);
    EXPECT_EQ(kernel.nodes.at("/dev/parport0").opens, 0) << "ppdev stays unused";
}

TEST_F(LinuxBench, Kavix2OnANamedUsbSerialDevice)
{
    app.bench.connect_com(3, sim::ComAdapter::Kavix2);
    kernel.add_tty("/dev/ttyUSB0", std::make_shared<BenchTty>(app.bench, 3));
    start("COM3=/dev/ttyUSB0\n");

    app.press(id::kCom3);
    EXPECT_TRUE(shown("Kavix2 detected")) << boxes();
    app.press(id::kCheck);
    EXPECT_TRUE(shown("OK")) << boxes();
    EXPECT_TRUE(app.boxes().empty()) << boxes();
    EXPECT_TRUE(app.bench.com_port(3).is_open());

    // Choosing another port closes the tty and gives the exclusive use back.
    app.press(id::kPort0378);
    EXPECT_FALSE(app.bench.com_port(3).is_open());
    EXPECT_EQ(kernel.log.back(), "close /dev/ttyUSB0");
    EXPECT_FALSE(kernel.nodes.at("/dev/ttyUSB0").exclusive);
}

TEST_F(LinuxBench, MissingAccessRightsShowTheDriverFailureWithTheGroupToJoin)
{
    kernel.nodes.at("/dev/parport0").open_error = EACCES;
    tavrik::test::write_file(app.dir.file("tavrik.cfg"), "0378");
    start();
    ASSERT_FALSE(app.boxes().empty());
    EXPECT_EQ(app.boxes().front().caption, "Error");
    EXPECT_EQ(app.boxes().front().text,
              "Error during driver access!\n\nNo access to /dev/parport0: join the group 'lp' "
              "(sudo usermod -aG lp $USER), then log out and in again.");
    EXPECT_TRUE(app.window().ended());
}

TEST_F(LinuxBench, WithoutParallelPortsOnlyTheComPortsAreOffered)
{
    kernel.nodes.clear();
    kernel.files.clear();
    start();
    EXPECT_FALSE(app.state.PortDriverLoaded);
    app.press(id::kPort0378);
    ASSERT_FALSE(app.boxes().empty());
    EXPECT_EQ(app.boxes().back().caption, "ERROR!");
    // The Linux advice, not the Windows driver and its download page.
    const std::string& text = app.boxes().back().text;
    EXPECT_EQ(text.find("DlPortIO"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("No parallel port found (no /dev/parport device)!\n\n", 0), 0u) << text;
    for (const char* advice : {"sudo modprobe parport_pc ppdev", "usermod -aG lp",
                               "tavrik-ports.cfg (LPT_0378=/dev/parportN)"})
        EXPECT_NE(text.find(advice), std::string::npos) << advice;

    // COM1 has no serial port behind it on this machine either.
    // The box says why, as tavrik-cli does.
    app.press(id::kCom1);
    const std::string advice = back_ends.com->advice();
    EXPECT_NE(advice.find("/dev/ttyS0 does not exist"), std::string::npos) << advice;
    EXPECT_EQ(app.boxes().back().text, "COM-Init-Error!\n\n" + advice);
    EXPECT_EQ(app.boxes().back().caption, "Error");
    EXPECT_FALSE(kernel.any_open());
}

TEST_F(LinuxBench, WithoutParallelAccessTavrikCliTakesTheFirstComPortThereWithoutTavrikCfg)
{
    // No parallel port; /dev/ttyS0 is a slot the 8250 driver found empty,
    // /dev/ttyS1 is missing, COM3 is a USB serial adapter with a Kavix2.
    kernel.nodes.clear();
    kernel.files.clear();
    kernel.add_tty("/dev/ttyS0").open_error = EIO;
    kernel.files["/sys/class/tty/ttyS0/type"] = "0\n";
    app.bench.connect_com(3, sim::ComAdapter::Kavix2);
    kernel.add_tty("/dev/ttyUSB0", std::make_shared<BenchTty>(app.bench, 3));
    struct Case {
        const char* what;
        bool batch;
        const char* port_settings;
        const char* port;
    };
    for (const Case& c : {Case{"the window keeps COM2", false, "COM3=/dev/ttyUSB0\n", "COM2"},
                          Case{"no COM port there", true, "", "COM2"},
                          Case{"tavrik-cli", true, "COM3=/dev/ttyUSB0\n", "COM3"}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(app.dir.file("tavrik.cfg"));
        app.state = AppState{};
        app.state.WritesSettingsFile = !c.batch;
        app.state.DefaultPortFirstComThere = c.batch;
        start(c.port_settings);
        EXPECT_FALSE(app.state.PortDriverLoaded);
        EXPECT_EQ(app.state.PortName, c.port);
        EXPECT_EQ(std::filesystem::exists(app.dir.file("tavrik.cfg")), !c.batch);
        // The empty slot was not opened to find that out.
        EXPECT_TRUE(std::none_of(kernel.log.begin(), kernel.log.end(),
                                 [](const std::string& line) { return line.starts_with("open /dev/ttyS0"); }));
    }
    // The port found is the one the command uses.
    app.press(id::kCheck);
    EXPECT_TRUE(shown("OK")) << boxes();
}
