// The README's "Real hardware" section quotes what the back ends say; these cases produce
// each quoted text and look for it, word for word, in the document.
#include <gtest/gtest.h>

#include <regex>

#include "linux/fake_kernel.h"
#include "support/headless_ui.h"
#include "platform/linux/linux_host.h"
#include "platform/linux/linux_os.h"
#include "platform/linux/tty_com.h"
#include "support/temp_dir.h"

using namespace tavrik;
using namespace tavrik::linux_hw;
using namespace tavrik::linux_hw::fake;

namespace {

// Runs of white space become one space, because the README wraps its lines where it likes: a hint
// broken over two lines there is still found as one string. A text searched for must be in the
// same form, with single spaces and no line breaks.
std::string document()
{
    std::string text = tavrik::test::read_file(tavrik::test::source_dir() / "README.md");
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The advice after the first access of a run on `setup`'s machine.
std::string parallel_advice(const std::function<void(FakeKernel&)>& setup, uint16_t base = 0x378,
                            const char* port_settings = "")
{
    FakeKernel kernel;
    setup(kernel);
    const PortSettings settings = parse_port_settings(port_settings);
    LinuxOs os(kernel, settings);
    os.os_family();
    PortDriverLibrary* lib = os.load_port_driver(kPortDriverName);
    if (!lib)
        return "(not loaded)";
    // Loading touches no device; this first register write makes the library open and claim the
    // port, so errors set up on the node come to light here and shape the advice.
    lib->write_port_ushort(base, 0);
    lib->has_export(kWritePortUshortExport);
    return lib->advice();
}

// The handle from open() is dropped, since the callers set up ports that cannot be opened as COM
// ports; what counts is the reason that the failed open leaves in advice().
std::string com_advice(const std::function<void(FakeKernel&)>& setup, const char* name,
                       const char* port_settings = "")
{
    FakeKernel kernel;
    setup(kernel);
    const PortSettings settings = parse_port_settings(port_settings);
    TtyComSystem com(kernel, settings);
    com.open(name);
    return com.advice();
}

} // namespace

TEST(RealHardwareDoc, QuotesTheParallelPortHintsAsTheyAreGiven)
{
    const std::string doc = document();
    // Each lambda prepares one failure: a port listed in /proc without a node, ENXIO and EACCES at
    // open, a claim refused because another driver holds the port, and a working port at 0x378
    // while the program writes to 0x3BC.
    const std::string texts[] = {
        parallel_advice([](FakeKernel& k) { k.list_parport_in_proc(0, 0x378); }),
        parallel_advice([](FakeKernel& k) { k.add_parport(0, 0x378).open_error = ENXIO; }),
        parallel_advice([](FakeKernel& k) { k.add_parport(0, 0x378).open_error = EACCES; }),
        parallel_advice([](FakeKernel& k) {
            // The open fails with EACCES as in the case before, but in_group() now answers true
            // for the node's group, so a missing group membership cannot be the cause.
            k.add_parport(0, 0x378).open_error = EACCES;
            k.my_groups.insert(kLpGroup);
        }),
        parallel_advice([](FakeKernel& k) { k.add_parport(0, 0x378).held_by_other_driver = true; }),
        parallel_advice([](FakeKernel& k) { k.add_parport(0, 0x378); }, 0x3BC),
    };
    for (const auto& text : texts) {
        // find() of an empty string succeeds at position 0, so a hint that was not given would
        // otherwise count as quoted.
        ASSERT_FALSE(text.empty());
        EXPECT_NE(doc.find(text), std::string::npos) << text;
    }

    FakeKernel k;
    k.add_parport(0, 0x378);
    k.ioperm_error = EPERM;
    const PortSettings direct = parse_port_settings("direct_io=on");
    LinuxOs os(k, direct);
    // The family depends on whether ioperm succeeds, so the answer itself is of no interest here;
    // with EPERM the reason is then kept in direct_io_problem().
    os.os_family();
    EXPECT_NE(doc.find(os.direct_io_problem()), std::string::npos) << os.direct_io_problem();

    FakeKernel k2;
    // Open and claim succeed on this node and only the data write fails with EIO, which gives the
    // text for a port that stops working in use.
    k2.add_parport(0, 0x378).failing[Request::PpWData] = EIO;
    PortSettings none;
    PpdevLibrary lib(k2, none);
    lib.write_port_ushort(0x378, 0);
    const std::string stopped = lib.advice();
    // Only the start of the text is compared, up to the first colon and the character after it:
    // "abc: xyz" would be looked for as "abc: ". What follows the colon need not stand in the
    // README.
    EXPECT_NE(doc.find(stopped.substr(0, stopped.find(':') + 2)), std::string::npos) << stopped;
}

TEST(RealHardwareDoc, QuotesTheComPortHintsAndTheSettingsReports)
{
    const std::string doc = document();
    const std::string texts[] = {
        com_advice([](FakeKernel&) {}, "COM4"),
        com_advice([](FakeKernel& k) { k.add_tty("/dev/ttyS1").open_error = EIO; }, "COM2"),
        com_advice([](FakeKernel& k) { k.add_tty("/dev/ttyUSB0").open_error = EACCES; }, "COM3",
                   "COM3=/dev/ttyUSB0"),
        com_advice([](FakeKernel& k) { k.add_tty("/dev/ttyUSB0").exclusive = true; }, "COM3",
                   "COM3=/dev/ttyUSB0"),
        com_advice([](FakeKernel& k) { k.nodes["/dev/null"]; }, "COM1", "COM1=/dev/null"),
        parse_port_settings("COM2=/dev/ttyUSB7\nLPT_0378=/dev/parport0\nCOM3=/tmp/x\n").problems.at(0),
    };
    for (const auto& text : texts) {
        ASSERT_FALSE(text.empty());
        EXPECT_NE(doc.find(text), std::string::npos) << text;
    }
}

TEST(LinuxHost, ReadsThePortSettingsOfTheStartFolderAndWiresThePlatform)
{
    tavrik::test::TempDir dir;
    tavrik::test::write_file(dir.file(kPortSettingsFile), "COM2=/dev/ttyUSB0\nCOM2 /dev/ttyS1\n");
    FakeKernel kernel;
    kernel.add_tty("/dev/ttyUSB0");
    HeadlessUi ui;
    // The host works on the ui and the kernel it is given, so both are declared before it and
    // outlive it.
    LinuxHost host(ui, kernel);
    ASSERT_EQ(host.settings_problems().size(), 1u);
    EXPECT_NE(host.settings_problems()[0].find("line 2"), std::string::npos);
    Platform& p = host.platform();
    EXPECT_EQ(p.ui, &ui);
    EXPECT_EQ(p.os->os_family(), OsFamily::NT);
    EXPECT_EQ(p.os->current_directory(), dir.str());
    const ComHandle h = p.com->open("COM2");
    ASSERT_NE(h, kInvalidComHandle);
    // The handle is also the kernel's descriptor, which lets the fake tell which device is behind
    // it.
    EXPECT_EQ(kernel.path_of(h), "/dev/ttyUSB0");
    EXPECT_TRUE(p.com->close(h));
}

TEST(RealHardwareDoc, QuotesTheAdviceForAMachineWithoutParallelPort)
{
    FakeKernel kernel;
    const PortSettings settings;
    LinuxOs os(kernel, settings);
    ASSERT_EQ(os.load_port_driver(kPortDriverName), nullptr);
    // This text may hold line breaks of its own, so it is flattened in the same way as the
    // document before the search.
    const std::string text =
        std::regex_replace(os.missing_port_driver_text(), std::regex("\\s+"), " ");
    EXPECT_NE(document().find(text), std::string::npos) << text;
}

