/*
 * Checks how the choice between direct port instructions and the ppdev driver library is made, and
 * what each way may touch. Settings and a fake kernel go into a LinuxOs; the answers are then
 * compared with the kernel's log, where each ioperm, inb and outb appears in order. If ioperm is
 * granted, the family is Win9x and port instructions exist; if not, it is NT and access goes
 * through the library. The kernel and the settings are declared before the LinuxOs that uses them.
 */
#include <gtest/gtest.h>

#include "linux/kernel_fixture.h"
#include "platform/linux/linux_os.h"

using namespace tavrik;
using namespace tavrik::linux_hw;
using namespace tavrik::linux_hw::fake;

TEST(LinuxOs, WithoutAnyParallelPortTheDriverLibraryDoesNotLoad)
{
    FakeKernel kernel;
    PortSettings settings;
    LinuxOs os(kernel, settings);
    EXPECT_EQ(os.os_family(), OsFamily::NT);
    EXPECT_EQ(os.load_port_driver("DLPORTIO.dll"), nullptr);
    EXPECT_EQ(os.port_instructions(), nullptr);

    // A port the kernel knows, a bare node, or one named in the settings each load it.
    const std::function<void(FakeKernel&, PortSettings&)> traces[] = {
        [](FakeKernel& k, PortSettings&) { k.list_parport_in_proc(0, 0x378); },
        [](FakeKernel& k, PortSettings&) { k.nodes["/dev/parport0"]; },
        [](FakeKernel&, PortSettings& ps) { ps = parse_port_settings("LPT_0278=/dev/usb-lp-adapter"); },
    };
    // Each round starts from a fresh kernel, so one trace alone must be enough. The third has no
    // node behind the named device: the setting by itself loads the library.
    for (const auto& trace : traces) {
        FakeKernel k;
        PortSettings ps;
        trace(k, ps);
        LinuxOs with(k, ps);
        PortDriverLibrary* lib = with.load_port_driver("DLPORTIO.dll");
        ASSERT_NE(lib, nullptr);
        EXPECT_EQ(with.load_port_driver("dlportio.DLL"), lib) << "loaded once, found without case";
        EXPECT_EQ(with.load_port_driver("inpout32.dll"), nullptr);
        EXPECT_TRUE(k.log.empty()) << "loading claims nothing";
    }
}

TEST(LinuxOs, DirectIoNeedsIopermAndOtherwiseFallsBackToPpdevWithAReason)
{
    FakeKernel kernel;
    kernel.add_parport(0, 0x378);
    const PortSettings settings = parse_port_settings("direct_io=on");
    {
        // The inner scope ends the LinuxOs before the kernel is looked at again, since its
        // destruction is what returns the ports.
        LinuxOs os(kernel, settings);
        EXPECT_EQ(os.os_family(), OsFamily::Win9x);
        ASSERT_NE(os.port_instructions(), nullptr);
        EXPECT_EQ(kernel.log, (Log{"ioperm 0x278 3 on", "ioperm 0x378 3 on", "ioperm 0x3bc 3 on"}));
        EXPECT_TRUE(os.direct_io_problem().empty());
    }
    EXPECT_TRUE(kernel.permitted.empty()) << "the ports are given back at the end";

    for (int error : {EPERM, ENOSYS}) {
        FakeKernel k;
        k.add_parport(0, 0x378, std::make_shared<RegisterParport>());
        k.ioperm_error = error;
        LinuxOs os(k, settings);
        EXPECT_EQ(os.os_family(), OsFamily::NT);
        EXPECT_EQ(os.port_instructions(), nullptr);
        // One entry instead of three: the refusal of the first block ends the attempt, and later
        // questions about the family do not repeat it.
        EXPECT_EQ(k.log.size(), 1u) << "asked once";
        os.os_family();
        EXPECT_EQ(k.log.size(), 1u);
        PortDriverLibrary* lib = os.load_port_driver(kPortDriverName);
        ASSERT_NE(lib, nullptr);
        EXPECT_NE(lib->advice().find("direct_io=on"), std::string::npos);
        EXPECT_NE(lib->advice().find("through ppdev instead"), std::string::npos);
        if (error == EPERM) {
            EXPECT_NE(lib->advice().find("need root"), std::string::npos) << lib->advice();
        }
    }
}

TEST(LinuxOs, PortInstructionsReachOnlyTheParallelRegisters)
{
    FakeKernel kernel;
    const PortSettings settings = parse_port_settings("direct_io=on");
    LinuxOs os(kernel, settings);
    ASSERT_EQ(os.os_family(), OsFamily::Win9x);
    PortInstructions& io = *os.port_instructions();
    kernel.io[0x378] = 0x0B;
    kernel.io[0x379] = 0x47;
    kernel.clear_log();

    // The low byte comes from the port itself and the high byte from the next one: 0x47 << 8 |
    // 0x0B = 0x470B.
    EXPECT_EQ(io.in16(0x378), 0x470B);
    io.out8(0x37A, 0x20);
    EXPECT_EQ(io.in8(0x37A), 0x20);
    EXPECT_EQ(kernel.log, (Log{"inb 0x378", "inb 0x379", "outb 0x37a 0x20", "inb 0x37a"}));

    // Anything outside the three register blocks would fault the process: it is not touched.
    kernel.clear_log();
    io.out8(0x37B, 1);
    io.out8(0x80, 1);
    EXPECT_EQ(io.in8(0x3F8), 0xFF);
    // Only the low half reaches the kernel, at 0x37A; the high half would be 0x37B and is filled
    // with 0xFF without an inb, so the log holds a single line.
    EXPECT_EQ(io.in16(0x37A) >> 8, 0xFF);  // base + 3 lies outside
    EXPECT_EQ(kernel.log, (Log{"inb 0x37a"}));
    EXPECT_EQ(kernel.faults, 0);
}
