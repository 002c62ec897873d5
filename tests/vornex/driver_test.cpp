// The driver's requests as a client sends them through W32_DEVICEIOCONTROL,
// checked against the port instructions it executes.
#include <gtest/gtest.h>

#include <climits>

#include "recording_services.h"
#include "vornex/driver.h"
#include "vornex/port_request.h"

namespace tavrik::vornex::test {
namespace {

// Sends hand-built requests through control_dispatch and judges them by the returned code (0 done,
// 1 refused), the output area and the port instructions that env logged. request() refills out and
// returned before its call, while env.log and the driver's port table carry over from one request
// to the next. A test that needs ports therefore calls open() first, which makes the driver read
// the BIOS words into its table. env stands before driver because members are built in that order
// and the driver is constructed from env.
class DriverTest : public ::testing::Test {
protected:
    // One DeviceIoControl's worth: a 5-byte request and an output area
    // whose bytes past the first must stay as they were.
    uint32_t request(uint32_t code, int32_t index, uint8_t value = 0, uint32_t in_size = kPortRequestSize,
                     uint32_t out_size = 1)
    {
        // The array keeps its full five bytes even when in_size claims fewer, so the refusal of a
        // short request comes from cbInBuffer alone.
        uint8_t in[kPortRequestSize];
        store_port_request(PortRequest{index, value}, in);
        out = {0x5A, 0x5A, 0x5A};
        // A start value other than 0, so that a driver storing 0 can be told from one that stores
        // nothing.
        returned = 0xDEAD;
        DIOCPARAMETERS p;
        p.dwIoControlCode = code;
        p.lpvInBuffer = in;
        p.cbInBuffer = in_size;
        p.lpvOutBuffer = out.data();
        p.cbOutBuffer = out_size;
        p.lpcbBytesReturned = &returned;
        return control_dispatch(driver, W32_DEVICEIOCONTROL, &p);
    }
    // A failed ASSERT_EQ here returns from open() and not from the test, which would go on with
    // whatever table the driver has.
    void open() { ASSERT_EQ(request(DIOC_OPEN, 0), 0u); }

    RecordingServices env;
    VornexDriver driver{env};
    std::array<uint8_t, 3> out{};
    uint32_t returned = 0;
};

TEST_F(DriverTest, OpenFillsTheTableFromTheBiosWordsAtEveryOpen)
{
    EXPECT_EQ(driver.LptPortTable.base, (std::array<uint16_t, 3>{0, 0, 0})) << "all absent at load";
    open();
    EXPECT_EQ(driver.LptPortTable.base, (std::array<uint16_t, 3>{0x3BC, 0x378, 0x278}));
    EXPECT_EQ(env.maps, (std::vector<RecordingServices::MapCall>{{0x408, 6, 0}}));

    // 0xABCD lies in memory as CD, AB, which checks the byte order; the 0 in the middle must
    // replace the earlier 0x378.
    env.set_bios(0x378, 0, 0xABCD);
    open();
    EXPECT_EQ(driver.LptPortTable.base, (std::array<uint16_t, 3>{0x378, 0, 0xABCD}));
    EXPECT_TRUE(env.log.empty()) << "opening touches no port";
}

TEST_F(DriverTest, UnmappableBiosAreaLeavesTheTableAsItWas)
{
    open();
    // The words change to 0 before mapping fails, so a table that still holds the old bases shows
    // that nothing was copied.
    env.set_bios(0, 0, 0);
    env.mapping_fails = true;
    open();
    EXPECT_EQ(driver.LptPortTable.base, (std::array<uint16_t, 3>{0x3BC, 0x378, 0x278}));
    EXPECT_EQ(env.maps.size(), 2u);
}

TEST_F(DriverTest, IndexOutsideOneToThreeFailsWithoutPortAccess)
{
    open();
    for (uint32_t code : {IOCTL_READ_STATUS, IOCTL_WRITE_DATA, IOCTL_WRITE_CONTROL})
        // 0x101 and 0x10001 are 1 in their low byte: the whole 32-bit index counts.
        for (int32_t index : {0, 4, -1, INT32_MIN, INT32_MAX, 0x101, 0x10001}) {
            EXPECT_EQ(request(code, index, 0x55), 1u) << "code " << code << " index " << index;
            EXPECT_EQ(out[0], 0x5A);
        }
    EXPECT_TRUE(env.log.empty());
}

// Index 2 is in range, so the refusal must come from its base of 0; without it the accesses would
// go to ports 0, 1 and 2.
TEST_F(DriverTest, AbsentLpt2RefusesDataStatusAndControl)
{
    env.set_bios(0x3BC, 0, 0x278);
    open();
    EXPECT_EQ(request(IOCTL_WRITE_DATA, 2, 0x55), 1u);
    EXPECT_EQ(request(IOCTL_READ_STATUS, 2), 1u);
    EXPECT_EQ(out[0], 0x5A);
    EXPECT_EQ(request(IOCTL_WRITE_CONTROL, 2, 0x01), 1u);
    EXPECT_TRUE(env.log.empty());
}

TEST_F(DriverTest, BeforeTheFirstOpenEveryPortIsAbsent)
{
    EXPECT_EQ(request(IOCTL_WRITE_DATA, 1, 0x55), 1u);
    EXPECT_EQ(request(IOCTL_READ_STATUS, 1), 1u);
    EXPECT_EQ(request(IOCTL_WRITE_CONTROL, 1, 0x01), 1u);
    EXPECT_TRUE(env.log.empty());
}

TEST_F(DriverTest, EachRequestIsOneByteAccessOnTheIndexedPortsRegister)
{
    open();
    env.input[0x379] = 0xFF;
    env.input[0x279] = 0x7F;
    EXPECT_EQ(request(IOCTL_READ_STATUS, 2), 0u);
    EXPECT_EQ(out, (std::array<uint8_t, 3>{0xF8, 0x5A, 0x5A})) << "bits 0..2 cleared, one byte stored";
    EXPECT_EQ(returned, 1u);
    EXPECT_EQ(request(IOCTL_READ_STATUS, 3), 0u);
    EXPECT_EQ(out[0], 0x78);
    EXPECT_EQ(request(IOCTL_WRITE_DATA, 1, 0xA5), 0u);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(request(IOCTL_WRITE_CONTROL, 3, 0xFF), 0u);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(request(IOCTL_WRITE_CONTROL, 1, 0xF4), 0u);
    // Data sits at the base, status at base + 1 and control at base + 2, so LPT3's control is
    // 0x278 + 2 = 0x27A. Control values keep their low four bits: 0xFF goes out as 0x0F and 0xF4
    // as 0x04. A logged read carries 0, not the byte read.
    EXPECT_EQ(env.log, (std::vector<PortAccess>{{false, 0x379, 0},
                                                {false, 0x279, 0},
                                                {true, 0x3BC, 0xA5},
                                                {true, 0x27A, 0x0F},
                                                {true, 0x3BE, 0x04}}));
}

TEST_F(DriverTest, ControlCodesOtherThanTheFiveFail)
{
    for (uint32_t code : {1u, 9u, 11u, 40u, 0xFFFFFFFEu})
        EXPECT_EQ(request(code, 1), 1u) << code;
    EXPECT_EQ(request(DIOC_CLOSEHANDLE, 1), 0u);
    EXPECT_EQ(returned, 0u);
    EXPECT_TRUE(env.maps.empty()) << "only DIOC_OPEN reads the BIOS area";
    EXPECT_TRUE(env.log.empty());
}

TEST_F(DriverTest, BuffersTooSmallForTheRequestAreRefusedBeforeAnyPortAccess)
{
    open();
    for (uint32_t code : {IOCTL_READ_STATUS, IOCTL_WRITE_DATA, IOCTL_WRITE_CONTROL}) {
        // Four bytes have room for the index but not for the value; reading the status wants all
        // five too.
        EXPECT_EQ(request(code, 1, 0x01, 4), 1u) << code;
        EXPECT_EQ(request(code, 1, 0x01, 0), 1u) << code;
    }
    EXPECT_EQ(request(IOCTL_READ_STATUS, 1, 0, kPortRequestSize, 0), 1u);
    EXPECT_EQ(out[0], 0x5A);
    EXPECT_EQ(returned, 0u);
    EXPECT_TRUE(env.log.empty());
    // Writes need no output buffer.
    EXPECT_EQ(request(IOCTL_WRITE_DATA, 1, 0x01, kPortRequestSize, 0), 0u);
}

TEST_F(DriverTest, MissingBuffersAreRefused)
{
    open();
    DIOCPARAMETERS p;
    p.dwIoControlCode = IOCTL_WRITE_DATA;
    // The length claims 100 bytes while the pointer is left unset, so a length check alone would
    // let this request through.
    p.cbInBuffer = 100;
    EXPECT_EQ(device_io_control(driver, p), 1u);
    uint8_t in[kPortRequestSize] = {1, 0, 0, 0, 0};
    p = DIOCPARAMETERS{};
    p.dwIoControlCode = IOCTL_READ_STATUS;
    p.lpvInBuffer = in;
    p.cbInBuffer = sizeof in;
    // Now the input is complete, and the one output byte is claimed without an address for it.
    p.cbOutBuffer = 1;
    EXPECT_EQ(device_io_control(driver, p), 1u);
    EXPECT_TRUE(env.log.empty());
}

} // namespace
} // namespace tavrik::vornex::test
