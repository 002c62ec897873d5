// A Win32 client of VORNEX on the simulated bench: CreateFile loads and
// opens the driver, each DeviceIoControl is one request, CloseHandle and the
// unload end it; the bench's port registers show what the driver did.
#include <gtest/gtest.h>

#include <algorithm>

#include "bench/host/bench.h"
#include "vornex/port_request.h"
#include "vxdenv/bench_vxd_services.h"
#include "vxdenv/win9x_environment.h"

namespace tavrik::vxdenv {
namespace {

using vornex::IOCTL_READ_STATUS;
using vornex::IOCTL_WRITE_CONTROL;
using vornex::IOCTL_WRITE_DATA;

// Plays a Win32 client against the driver and the simulated hardware together. Calls go through
// Win9xEnvironment to the driver, whose BIOS reads and port accesses reach the bench through
// BenchVxdServices; the tests then read the bench's registers directly. bench, services and env
// must stay in this order, since each is constructed from the one before it. A test has to open a
// handle with create_file before request() can succeed, and has to close it before unload() can.
class Win9xClientTest : public ::testing::Test {
protected:
    // DeviceIoControl with a PortRequest; `status` receives the output byte.
    bool request(Handle h, uint32_t code, int32_t index, uint8_t value = 0)
    {
        uint8_t in[vornex::kPortRequestSize];
        vornex::store_port_request({index, value}, in);
        // Cleared so that a byte left by an earlier request cannot pass for this one's answer.
        status = 0;
        returned = 0xFFFF;
        return env.device_io_control(h, code, in, sizeof in, &status, 1, &returned);
    }
    // Adds up reads and writes over the three parallel ports. Tests expect 0 or compare the sum
    // before and after, to show that refused requests reached no port.
    uint64_t port_accesses()
    {
        uint64_t n = 0;
        for (uint16_t base : {uint16_t(0x278), uint16_t(0x378), uint16_t(0x3BC)})
            n += bench.parallel(base).reads() + bench.parallel(base).writes();
        return n;
    }

    sim::Bench bench;
    BenchVxdServices services{bench};
    Win9xEnvironment env{services};
    uint8_t status = 0;
    uint32_t returned = 0;
};

TEST_F(Win9xClientTest, OpenRequestsCloseAndUnloadReachTheBenchPorts)
{
    const Handle h = env.create_file("\\\\.\\vornex.vxd");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The bench's BIOS lists 0x3BC, 0x378, 0x278 as LPT1..LPT3.
    // BUSY (inverted in bit 7) and bits 0..2 set; ACK open reads high.
    bench.parallel(0x378).set_status_inputs(0x87);
    ASSERT_TRUE(request(h, IOCTL_READ_STATUS, 2));
    // Bit 7 comes from 0x87 and bit 6 from the open ACK line; the driver clears bits 0..2, which
    // leaves 0x80 + 0x40 = 0xC0.
    EXPECT_EQ(status, 0xC0);
    EXPECT_EQ(returned, 1u);
    ASSERT_TRUE(request(h, IOCTL_WRITE_DATA, 1, 0xA5));
    EXPECT_EQ(bench.parallel(0x3BC).data_register(), 0xA5);
    ASSERT_TRUE(request(h, IOCTL_WRITE_CONTROL, 3, 0xFF));
    EXPECT_EQ(bench.parallel(0x278).control_register(), 0x0F);
    EXPECT_EQ(returned, 0u);

    EXPECT_FALSE(env.unload()) << "a handle still holds the driver";
    EXPECT_TRUE(env.close_handle(h));
    EXPECT_TRUE(env.unload());
    using namespace vornex;
    // The five W32_DEVICEIOCONTROL messages are the open, the three requests and the close. The
    // unload refused above left no message.
    EXPECT_EQ(env.messages(), (std::vector<uint32_t>{SYS_DYNAMIC_DEVICE_INIT, W32_DEVICEIOCONTROL,
                                                     W32_DEVICEIOCONTROL, W32_DEVICEIOCONTROL,
                                                     W32_DEVICEIOCONTROL, W32_DEVICEIOCONTROL,
                                                     SYS_DYNAMIC_DEVICE_EXIT}));
    // With the driver gone the old handle is refused as a handle, so the error is
    // ERROR_INVALID_HANDLE and not the driver's 1.
    EXPECT_FALSE(request(h, IOCTL_WRITE_DATA, 1, 0x00));
    EXPECT_EQ(env.last_error(), ERROR_INVALID_HANDLE);
}

TEST_F(Win9xClientTest, RefusedRequestFailsWithErrorCodeOneAndTouchesNoPort)
{
    const Handle h = env.create_file("\\\\.\\VORNEX.VXD");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const uint64_t before = port_accesses();
    EXPECT_FALSE(request(h, IOCTL_WRITE_CONTROL, 4, 0x01));
    EXPECT_EQ(env.last_error(), 1u);
    EXPECT_FALSE(request(h, 40, 1));
    EXPECT_EQ(env.last_error(), 1u);
    // Room for the index alone: the fifth byte, the value, is absent, so the driver must refuse
    // the write.
    uint8_t short_in[4] = {1, 0, 0, 0};
    EXPECT_FALSE(env.device_io_control(h, IOCTL_WRITE_DATA, short_in, sizeof short_in, nullptr, 0, nullptr));
    EXPECT_EQ(env.last_error(), 1u);
    EXPECT_EQ(port_accesses(), before);
}

TEST_F(Win9xClientTest, EachOpenReadsTheBiosAgainSoARemovedPortIsSeenByTheNextOpen)
{
    const Handle first = env.create_file("\\\\.\\VORNEX.VXD");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // Without 0x378 the BIOS numbers 0x3BC and 0x278 as LPT1 and LPT2.
    bench.set_parallel_present(0x378, false);
    ASSERT_TRUE(request(first, IOCTL_WRITE_CONTROL, 3, 0x05)) << "the table is the one of the first open";
    EXPECT_EQ(bench.parallel(0x278).control_register(), 0x05);

    // The path without .VXD works here because the driver is already loaded; with nothing loaded
    // the same path fails.
    const Handle second = env.create_file("\\\\.\\VORNEX");
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(env.messages().front(), vornex::SYS_DYNAMIC_DEVICE_INIT);
    EXPECT_EQ(std::count(env.messages().begin(), env.messages().end(), vornex::SYS_DYNAMIC_DEVICE_INIT), 1)
        << "loaded once";
    EXPECT_FALSE(request(first, IOCTL_WRITE_CONTROL, 3, 0x06)) << "the table is shared by all clients";
    // The second open filled the table anew: 0x278 moved from index 3 to index 2, and index 3 is
    // now absent for both handles.
    EXPECT_TRUE(request(second, IOCTL_WRITE_CONTROL, 2, 0x06));
    EXPECT_EQ(bench.parallel(0x278).control_register(), 0x06);
    EXPECT_FALSE(request(second, IOCTL_WRITE_DATA, 3, 0x11)) << "an absent port refuses data too";
}

TEST_F(Win9xClientTest, UnmappableBiosAreaLeavesEveryPortAbsent)
{
    bench.physical_memory().set_mapping_fails(true);
    const Handle h = env.create_file("\\\\.\\VORNEX.VXD");
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "the open itself succeeds";
    // This was the first open, so the table still holds the zeros it had at load, and even index 1
    // is refused.
    EXPECT_FALSE(request(h, IOCTL_READ_STATUS, 1));
    EXPECT_EQ(port_accesses(), 0u);
}

TEST_F(Win9xClientTest, DevicePathsThatNameNoLoadableDriverFail)
{
    // In turn: no extension while nothing is loaded, another driver's name, no device prefix, and
    // an extension cut short.
    for (const char* path : {"\\\\.\\VORNEX", "\\\\.\\OTHER.VXD", "VORNEX.VXD", "\\\\.\\VORNEX.VX"}) {
        EXPECT_EQ(env.create_file(path), INVALID_HANDLE_VALUE) << path;
        EXPECT_EQ(env.last_error(), ERROR_FILE_NOT_FOUND) << path;
    }
    // The paths must be refused before a load is tried, as a load would have sent
    // SYS_DYNAMIC_DEVICE_INIT.
    EXPECT_FALSE(env.loaded());
    EXPECT_TRUE(env.messages().empty());
}

} // namespace
} // namespace tavrik::vxdenv
