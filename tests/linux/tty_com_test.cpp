/*
 * Runs the program's COM layer, and in places TtyComSystem directly, against a fake kernel with
 * tty nodes. A call such as com_open takes the PortAccess record, goes through platform.com to
 * TtyComSystem and ends as requests in the kernel's log. Results come back in two places: the
 * program's own text in ErrorText and the Linux hint in advice(). Several tests build a new kernel
 * and TtyComSystem per case but keep the same PortAccess, so they redirect platform.com and clear
 * ComPortOpen before each case.
 */
#include <gtest/gtest.h>

#include "linux/kernel_fixture.h"
#include "platform/clock.h"
#include "platform/linux/tty_com.h"
#include "platform/linux/tty_settings.h"
#include "portio/com_adapter.h"

using namespace tavrik;
using namespace tavrik::linux_hw;
using namespace tavrik::linux_hw::fake;

namespace {

// The COM adapter layer of the program on the tty back end.
struct TtyFixture : KernelFixture {
    VirtualClock clock;
    // Built on the fixture's own kernel and settings, so nodes added and settings assigned later
    // in a test still take effect.
    TtyComSystem com{kernel, settings};
    Platform platform;
    PortAccess s;

    // Connects the record to the tty back end and selects COM1, which leads to /dev/ttyS0 unless
    // the settings name another device.
    TtyFixture()
    {
        platform.clock = &clock;
        platform.com = &com;
        s.platform = &platform;
        s.ComPortSelected = true;
        s.PortName = "COM1";
    }
    // Assigns into the settings object that `com` already works with, so the next name lookup
    // follows the new text without rebuilding `com`.
    void use_settings(const char* text) { settings = parse_port_settings(text); }
};

// A way the fake kernel or one of its nodes fails, and the text that must
// say so.
template <typename Faulty>
struct FaultCase {
    const char* what;
    std::function<void(Faulty&)> setup;
    // The open tests look for this text inside advice(); the settings tests compare it with the
    // whole of ErrorText.
    const char* expected;
};

} // namespace

TEST_F(TtyFixture, OpensExclusivelyAndSets9600_8N1KeepingTheOtherFields)
{
    FakeNode& tty = kernel.add_tty("/dev/ttyS0");
    // Distinctive values go into fields the program has no reason to change, so a record rebuilt
    // from scratch would show up as a difference.
    tty.termios.iflag = 0x1234;
    tty.termios.lflag = 0x8A3B;
    tty.termios.cc[2] = 0x7F;
    set_hardware_flow(tty.termios, false);
    // Taken after the last change by the test, so any later difference is the work of com_open.
    const TermiosImage before = tty.termios;

    ASSERT_EQ(com_open(s), 0) << s.ErrorText << " / " << com.advice();
    // Opening with nonblock keeps the open from waiting for a carrier signal; blocking mode is
    // restored once exclusive use is taken. Each tcsetattr is followed by a tcgetattr, because
    // tcsetattr may report success when only part of the record was accepted.
    EXPECT_EQ(kernel.log, (Log{
                              "open /dev/ttyS0 rw,noctty,nonblock",
                              "ioctl /dev/ttyS0 TIOCEXCL",
                              "fcntl /dev/ttyS0 blocking",
                              "tcgetattr /dev/ttyS0",
                              "tcsetattr /dev/ttyS0 9600 8N1",
                              "tcgetattr /dev/ttyS0",
                              "tcsetattr /dev/ttyS0 9600 8N1",
                              "tcgetattr /dev/ttyS0",
                          }));
    EXPECT_EQ(line_summary(tty.termios), "9600 8N1");
    EXPECT_TRUE(same_other_fields(before, tty.termios));
    EXPECT_EQ(read_time_tenths(tty.termios), 1);  // 5 ms rounded up to the kernel's tenth of a second

    // Another program cannot open the port now.
    FakeKernel& k = kernel;
    // The fake kernel returns errors as negative errno values, and EBUSY is what an exclusive tty
    // gives to a second open.
    EXPECT_EQ(k.open("/dev/ttyS0", kOpenReadWrite), -EBUSY);

    kernel.clear_log();
    com_close(s);
    // Exclusive use is given back first, since the ioctl needs the descriptor that the close takes
    // away.
    EXPECT_EQ(kernel.log, (Log{"ioctl /dev/ttyS0 TIOCNXCL", "close /dev/ttyS0"}));
    EXPECT_FALSE(kernel.any_open());
}

// TIOCMBIS and TIOCMBIC change only the lines named in their mask, so switching RTS leaves DTR as
// it was. A request that wrote all modem lines at once would have to know the state of the others.
TEST_F(TtyFixture, EachEscapeSetsOrClearsOneLineAndTheStatusWordFollowsTheInputs)
{
    auto lines = std::make_shared<LineTty>();
    kernel.add_tty("/dev/ttyS0", lines);
    ASSERT_EQ(com_open(s), 0);

    const std::pair<ComEscape, const char*> escapes[] = {
        {ComEscape::SETRTS, "ioctl /dev/ttyS0 TIOCMBIS RTS"}, {ComEscape::CLRRTS, "ioctl /dev/ttyS0 TIOCMBIC RTS"},
        {ComEscape::SETDTR, "ioctl /dev/ttyS0 TIOCMBIS DTR"}, {ComEscape::CLRDTR, "ioctl /dev/ttyS0 TIOCMBIC DTR"},
        {ComEscape::SETBREAK, "ioctl /dev/ttyS0 TIOCSBRK"},   {ComEscape::CLRBREAK, "ioctl /dev/ttyS0 TIOCCBRK"},
    };
    for (auto [request, expected] : escapes) {
        // Cleared for each escape, so the comparison proves that one escape makes exactly one
        // request.
        kernel.clear_log();
        EXPECT_TRUE(com.escape(s.ComHandle, request));
        EXPECT_EQ(kernel.log, Log{expected}) << escape_name(request);
    }

    // The last row also raises RTS and DTR, which the kernel reports in the same word. They are
    // outputs and must not appear in the status the program gets.
    const std::pair<int, uint32_t> inputs[] = {
        {0, 0},
        {kLineCts, kModemCtsOn},
        {kLineDsr, kModemDsrOn},
        {kLineRing, kModemRingOn},
        {kLineCts | kLineDsr | kLineRing | kLineRts | kLineDtr, kModemCtsOn | kModemDsrOn | kModemRingOn},
    };
    for (auto [in, expected] : inputs) {
        // The lambda takes its own copy of the row's value and ignores its arguments, so the
        // inputs stay fixed whatever the program drives.
        lines->inputs = [in = in](int, bool) { return in; };
        // Starts with a value no row expects, so a call that succeeds without storing a status
        // fails even in the row that expects 0.
        uint32_t status = 0xDEAD;
        ASSERT_TRUE(com.get_modem_status(s.ComHandle, status));
        EXPECT_EQ(status, expected) << "lines " << in;
    }
}

TEST_F(TtyFixture, FindsBothKavixAdaptersThroughTheirLoopBacks)
{
    struct Case {
        // `loop` stands for the adapter's wiring: it computes the input lines from what the
        // program drives, which is how detection recognises the adapter.
        int (*loop)(int, bool);
        bool kavix1, kavix2;
    };
    for (const Case c : {Case{kavix1_loop, true, false}, Case{kavix2_loop, false, true}}) {
        FakeKernel k;
        auto lines = std::make_shared<LineTty>();
        lines->inputs = c.loop;
        k.add_tty("/dev/ttyS0", lines);
        TtyComSystem tty(k, settings);
        // This system lives for one turn of the loop only, so com_close has to run before the turn
        // ends.
        platform.com = &tty;
        s.ComPortOpen = false;
        ASSERT_EQ(detect_com_adapter(s), 0) << s.ErrorText;
        // Both flags are checked each time. As `s` is shared, the second turn also proves that the
        // first adapter's flag does not linger.
        EXPECT_EQ(s.Kavix1, c.kavix1);
        EXPECT_EQ(s.Kavix2, c.kavix2);
        com_close(s);
    }
}

TEST_F(TtyFixture, MapsComNamesToTheDefaultOrTheNamedDevice)
{
    use_settings("COM3=/dev/ttyUSB0\nCOM4=/home/me/tty\n");
    kernel.add_tty("/dev/ttyS7");
    kernel.add_tty("/dev/ttyUSB0");
    std::string why;
    // By default COMn leads to /dev/ttyS(n-1), so COM8 gives ttyS7. No ttyS0 node exists here,
    // which shows that the mapping works on the name alone and does not need the device.
    EXPECT_EQ(com.device_for("COM1", why), "/dev/ttyS0");
    EXPECT_EQ(com.device_for("COM8", why), "/dev/ttyS7");
    // A named device replaces the default, which would have been /dev/ttyS2.
    EXPECT_EQ(com.device_for("COM3", why), "/dev/ttyUSB0");

    for (const char* name : {"COM8", "COM3"}) {
        s.PortName = name;
        ASSERT_EQ(com_open(s), 0) << name;
        com_close(s);
    }
    kernel.clear_log();
    // COM4 has a refused setting and does not fall back to /dev/ttyS3; COM9 and LPT1 lead to no
    // device at all.
    for (const char* name : {"COM4", "COM9", "LPT1"}) {
        s.PortName = name;
        EXPECT_EQ(com_open(s), 1) << name;
        EXPECT_EQ(s.ErrorText, "COM-Init-Error!");
    }
    EXPECT_TRUE(kernel.log.empty()) << "a refused or unknown name opens nothing";
    // COM4 is opened again because the last advice belonged to LPT1. Its entry is the second line
    // of the settings text, and the advice points there.
    s.PortName = "COM4";
    com_open(s);
    EXPECT_NE(com.advice().find("line 2"), std::string::npos) << com.advice();
    EXPECT_NE(com.advice().find("must lie under /dev/"), std::string::npos);
}

// The program shows one text for all these failures, so the hint is the only thing that tells the
// user which one occurred.
TEST_F(TtyFixture, OpenFailuresGiveTheProgramsTextAndAHint)
{
    const FaultCase<FakeKernel> cases[] = {
        {"absent", [](FakeKernel&) {}, "does not exist: plug the adapter in, or name its device in tavrik-ports.cfg"},
        {"no UART", [](FakeKernel& k) { k.add_tty("/dev/ttyS0").open_error = EIO; }, "no serial port hardware"},
        {"no rights", [](FakeKernel& k) { k.add_tty("/dev/ttyS0").open_error = EACCES; },
         "join the group 'dialout' (sudo usermod -aG dialout $USER)"},
        {"busy", [](FakeKernel& k) { k.add_tty("/dev/ttyS0").exclusive = true; }, "in use by another program"},
        {"not a tty",
         [](FakeKernel& k) {
             k.nodes["/dev/ttyS0"].kind = FakeNode::Kind::Plain;
         },
         "is not a serial port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKernel k;
        c.setup(k);
        TtyComSystem tty(k, settings);
        platform.com = &tty;
        // Clears the open mark in the shared record so that com_open starts as on a closed port.
        s.ComPortOpen = false;
        EXPECT_EQ(com_open(s), 1);
        EXPECT_EQ(s.ErrorText, "COM-Init-Error!");
        EXPECT_FALSE(s.ComPortOpen);
        EXPECT_NE(tty.advice().find(c.expected), std::string::npos) << tty.advice();
        // Holds for failures found after the open as well: the descriptor must not be left behind.
        EXPECT_FALSE(k.any_open());
    }
}

TEST_F(TtyFixture, RefusedSettingsGiveTheirTextsAndARetryOpensAfresh)
{
    const FaultCase<FakeNode> cases[] = {
        {"record unreadable", [](FakeNode& n) { n.tcgetattr_error = EIO; }, "Kann COM-Port Einstellung nicht lesen."},
        {"record refused", [](FakeNode& n) { n.tcsetattr_error = EINVAL; }, "Kann COM-Port Einstellung nicht schreiben."},
        {"speed silently not taken", [](FakeNode& n) { n.keeps_speed = true; },
         "Kann COM-Port Einstellung nicht schreiben."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKernel k;
        FakeNode& node = k.add_tty("/dev/ttyS0");
        c.setup(node);
        TtyComSystem tty(k, settings);
        platform.com = &tty;
        s.ComPortOpen = false;
        EXPECT_EQ(com_open(s), 1);
        EXPECT_EQ(s.ErrorText, c.expected);
        EXPECT_FALSE(s.ComPortOpen);
        EXPECT_NE(tty.advice().find("/dev/ttyS0"), std::string::npos);

        // The port is closed again after such a failure, so the next try opens it afresh.
        EXPECT_FALSE(k.any_open());
        // `node` refers to the entry inside the kernel, so this assignment removes the injected
        // fault; add_tty then sets the path up as a working tty.
        node = FakeNode{};
        k.add_tty("/dev/ttyS0");
        // ComPortOpen is not cleared by hand here, so success also depends on the failed open
        // having left the record in the closed state.
        EXPECT_EQ(com_open(s), 0) << s.ErrorText << " / " << tty.advice();
        com_close(s);
        EXPECT_FALSE(k.any_open());
    }
}

// The fixture opens nothing, so 7 is a handle `com` never gave out. It must be turned down from
// the back end's own records, before any request is made.
TEST_F(TtyFixture, CallsOnAHandleThatIsNotOpenFailWithoutTouchingTheKernel)
{
    uint32_t status = 0;
    ComSettings cs;
    EXPECT_FALSE(com.get_state(7, cs));
    EXPECT_FALSE(com.set_state(7, cs));
    EXPECT_FALSE(com.set_timeouts(7, {}));
    EXPECT_FALSE(com.escape(7, ComEscape::SETRTS));
    EXPECT_FALSE(com.get_modem_status(7, status));
    EXPECT_FALSE(com.close(kInvalidComHandle));
    EXPECT_TRUE(kernel.log.empty());
}

// A device path of tavrik-ports.cfg is judged by where it leads: a link
// under /dev/ to an ordinary file, or a node that is no character device, is
// never opened; a link to a real tty is.
TEST_F(TtyFixture, OpensOnlyCharacterDevicesUnderDevWhereverTheLinkLeads)
{
    kernel.add_tty("/dev/ttyUSB0");
    // The first link ends at a real tty. The second starts under /dev/ but ends outside it, so
    // judging the configured path alone would accept it.
    kernel.links["/dev/serial/by-id/usb-FTDI"] = "/dev/ttyUSB0";
    kernel.links["/dev/my-adapter"] = "/home/user/notes.txt";
    kernel.nodes["/home/user/notes.txt"].info.char_device = false;
    kernel.nodes["/dev/disk-image"].info.char_device = false;
    struct Case {
        const char* device;
        const char* refusal;  // nullptr: opened
    };
    const Case cases[] = {
        {"/dev/serial/by-id/usb-FTDI", nullptr},
        {"/dev/my-adapter", "/dev/my-adapter (which leads to /home/user/notes.txt) is not opened: a "
                            "port device must lie under /dev/."},
        {"/dev/disk-image", "/dev/disk-image is not opened: it is not a character device."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        use_settings((std::string("COM1=") + c.device + "\n").c_str());
        kernel.clear_log();
        const int result = com_open(s);
        if (!c.refusal) {
            EXPECT_EQ(result, 0) << com.advice();
            // The same record and back end serve the next row, so the port has to be closed before
            // moving on.
            com_close(s);
            continue;
        }
        EXPECT_NE(result, 0);
        // The whole text is compared: for a link it must name both the configured path and the
        // place it leads to.
        EXPECT_EQ(com.advice(), c.refusal);
        // Only entries for an open are ruled out, so examining the path may leave entries of its
        // own in the log.
        for (const auto& entry : kernel.log)
            EXPECT_FALSE(entry.starts_with("open ")) << entry;
    }
}
