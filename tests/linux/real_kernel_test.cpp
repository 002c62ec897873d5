// The back ends on this machine's own kernel, on devices that are surely
// missing or surely not ports: they must say so and never crash.
#include <gtest/gtest.h>

#include "platform/linux/ppdev_library.h"
#include "platform/linux/tty_com.h"

using namespace tavrik;
using namespace tavrik::linux_hw;

TEST(RealKernel, MissingDevicesAndNonPortsAreReportedAndLeftClosed)
{
    // The settings name each device, so no default is tried. /dev/null is there and can be opened,
    // which takes it past the missing-device check to the one for the kind of device.
    const PortSettings settings = parse_port_settings("COM1=/dev/tavrik-test-no-such-tty\n"
                                                      "COM2=/dev/null\n"
                                                      "LPT_0378=/dev/tavrik-test-no-such-parport\n"
                                                      "LPT_0278=/dev/null\n");
    TtyComSystem com(real_kernel(), settings);
    EXPECT_EQ(com.open("COM1"), kInvalidComHandle);
    EXPECT_NE(com.advice().find("/dev/tavrik-test-no-such-tty does not exist"), std::string::npos) << com.advice();
    EXPECT_EQ(com.open("COM2"), kInvalidComHandle);
    EXPECT_NE(com.advice().find("/dev/null is not a serial port"), std::string::npos) << com.advice();

    PpdevLibrary lib(real_kernel(), settings);
    // The write has no result, so the missing device shows up in the lookup that follows.
    lib.write_port_ushort(0x378, 0x0B);
    EXPECT_FALSE(lib.has_export(kWritePortUshortExport));
    EXPECT_NE(lib.advice().find("/dev/tavrik-test-no-such-parport does not exist"), std::string::npos);
    // The new base makes the library try again after the failure at 0x378. With no earlier value
    // to keep, the read gives 0, and the advice now speaks of the second device.
    EXPECT_EQ(lib.read_port_ulong(0x278), 0u);
    EXPECT_FALSE(lib.has_export(kReadPortUlongExport));
    EXPECT_NE(lib.advice().find("/dev/null is not a ppdev parallel port"), std::string::npos) << lib.advice();
}
