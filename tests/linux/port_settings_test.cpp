/*
 * Checks how the text of the port settings file becomes device mappings, the direct_io option and
 * a list of problems. Most cases hand a string straight to the parser; the others put something in
 * a temporary folder and go through the loader, which decides first whether the file may be read
 * at all. A bad line never stops the parsing: it adds a report, and the lines after it still
 * count.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/linux/port_settings.h"
#include "support/temp_dir.h"

using namespace tavrik::linux_hw;

TEST(PortSettings, ReadsDevicesAndOptionWithCommentsAndSpaces)
{
    // The text mixes both kinds of line end, and its last line has none. Names are matched without
    // regard to case, and the digits after lpt_ are hexadecimal, so lpt_03bc ends up under the key
    // 0x3BC.
    const PortSettings s = parse_port_settings("# my bench\r\n"
                                               "  COM3 = /dev/ttyUSB0\r\n"
                                               "; old adapter\n"
                                               "lpt_03bc=/dev/parport1\n"
                                               "\n"
                                               "direct_io=On\n"
                                               "com1=/dev/serial/by-id/usb-FTDI_A1-if00-port0");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(s.problems.empty()) << s.problems.front();
    EXPECT_EQ(s.com_devices.at(3), "/dev/ttyUSB0");
    EXPECT_EQ(s.com_devices.at(1), "/dev/serial/by-id/usb-FTDI_A1-if00-port0");
    EXPECT_EQ(s.lpt_devices.at(0x3BC), "/dev/parport1");
    EXPECT_TRUE(s.direct_io);
}

TEST(PortSettings, RefusesPathsOutsideDevAndNamesTheLine)
{
    struct Case {
        const char* value;
        const char* reason;
    };
    // "/dev/" has the right start but names no device, and "/devices/ttyS0" shows that the slash
    // after dev is part of the check. In "\x01S0" the escape ends before the S, which is no
    // hexadecimal digit.
    const Case cases[] = {
        {"/tmp/ttyUSB0", "must lie under /dev/"},
        {"ttyUSB0", "must lie under /dev/"},
        {"/dev/", "must lie under /dev/"},
        {"/dev/../etc/passwd", "must not contain"},
        {"/dev/./ttyS0", "must not contain"},
        {"/devices/ttyS0", "must lie under /dev/"},
        {"/dev/tty\x01S0", "control characters"},
        {"", "no device path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const PortSettings s = parse_port_settings(std::string("COM2=/dev/ttyS5\nCOM2=") + c.value + "\n");
        ASSERT_EQ(s.problems.size(), 1u);
        EXPECT_NE(s.problems[0].find("line 2"), std::string::npos);
        EXPECT_NE(s.problems[0].find(c.reason), std::string::npos) << s.problems[0];
        // The refused line also drops the earlier mapping: the port must not
        // quietly use a device the user did not mean.
        EXPECT_EQ(s.com_devices.count(2), 0u);
        EXPECT_EQ(s.refused.count("COM2"), 1u);
    }
}

TEST(PortSettings, ReportsUnknownAndMalformedLinesAndKeepsTheRest)
{
    // 0x379 lies inside the block that starts at 0x378, but only a base address names a port. The
    // valid line comes last to show that four bad ones before it do no harm.
    const PortSettings s = parse_port_settings("COM9=/dev/ttyS8\n"
                                               "LPT_0379=/dev/parport0\n"
                                               "just words\n"
                                               "direct_io=maybe\n"
                                               "COM4=/dev/ttyACM0\n");
    ASSERT_EQ(s.problems.size(), 4u);
    EXPECT_NE(s.problems[0].find("unknown setting \"COM9\""), std::string::npos);
    EXPECT_NE(s.problems[1].find("unknown setting \"LPT_0379\""), std::string::npos);
    EXPECT_NE(s.problems[2].find("not of the form NAME=VALUE"), std::string::npos);
    EXPECT_NE(s.problems[3].find("direct_io must be on or off"), std::string::npos);
    EXPECT_FALSE(s.direct_io);
    EXPECT_EQ(s.com_devices.at(4), "/dev/ttyACM0");
    EXPECT_EQ(s.com_devices.size(), 1u);
    EXPECT_TRUE(s.lpt_devices.empty());
}

TEST(PortSettings, MissingFileGivesDefaultsAndOversizedFileIsNotRead)
{
    tavrik::test::TempDir dir;
    // No file has been written yet, and its absence is not a problem to report.
    const PortSettings none = load_port_settings(kPortSettingsFile);
    EXPECT_TRUE(none.problems.empty());
    EXPECT_TRUE(none.com_devices.empty());

    // The content is 18 bytes over the limit and starts with a valid line. That COM1 is still not
    // mapped shows that the file is refused as a whole, not cut off at the limit.
    tavrik::test::write_file(kPortSettingsFile, "COM1=/dev/ttyUSB0\n" + std::string(kMaxPortSettingsBytes, '#'));
    const PortSettings big = load_port_settings(kPortSettingsFile);
    ASSERT_EQ(big.problems.size(), 1u);
    EXPECT_NE(big.problems[0].find("not read"), std::string::npos);
    EXPECT_TRUE(big.com_devices.empty());

    tavrik::test::write_file(kPortSettingsFile, "COM1=/dev/ttyUSB0\n");
    EXPECT_EQ(load_port_settings(kPortSettingsFile).com_devices.at(1), "/dev/ttyUSB0");
}

TEST(PortSettings, ALongLineIsIgnoredAndNotEchoed)
{
    const std::string long_value = "/dev/" + std::string(5000, 'x');
    const PortSettings s = parse_port_settings("COM1=" + long_value + "\nCOM2=/dev/ttyS1\n");
    ASSERT_EQ(s.problems.size(), 1u);
    // The whole message is compared, so any piece of the 5005-character value in it would fail the
    // test.
    EXPECT_EQ(s.problems[0], "tavrik-ports.cfg line 1 is longer than 200 characters; ignored");
    EXPECT_EQ(s.com_devices.count(1), 0u);
    EXPECT_EQ(s.com_devices.at(2), "/dev/ttyS1");
}

TEST(PortSettings, AFifoInThePlaceOfTheFileIsNotRead)
{
    tavrik::test::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a
    // loader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(dir.file(kPortSettingsFile).c_str(), 0600), 0);
    const PortSettings s = load_port_settings(dir.file(kPortSettingsFile).string());
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_EQ(s.problems[0],
              "tavrik-ports.cfg is not a regular file and was not read; the default devices are used");
    EXPECT_TRUE(s.com_devices.empty());
}
