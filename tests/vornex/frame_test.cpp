// The frame the system loads: the descriptor block byte for byte, and the
// control procedure's conversion of the driver's answers.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "recording_services.h"
#include "vornex/vxd_frame.h"

namespace tavrik::vornex::test {
namespace {

TEST(DescriptorBlock, EveryFieldAtItsOffsetWithItsBytes)
{
    EXPECT_EQ(sizeof(VxdDeviceDescriptorBlock), 0x50u);
    struct Field {
        std::size_t offset;
        std::size_t size;
    };
    using B = VxdDeviceDescriptorBlock;
    const std::vector<Field> fields = {
        {offsetof(B, next), 4},           {offsetof(B, sdk_version), 2},
        {offsetof(B, req_device_number), 2}, {offsetof(B, dev_major_version), 1},
        {offsetof(B, dev_minor_version), 1}, {offsetof(B, flags), 2},
        {offsetof(B, name), 8},           {offsetof(B, init_order), 4},
        {offsetof(B, control_proc), 4},   {offsetof(B, v86_api_proc), 4},
        {offsetof(B, pm_api_proc), 4},    {offsetof(B, v86_api_csip), 4},
        {offsetof(B, pm_api_csip), 4},    {offsetof(B, reference_data), 4},
        {offsetof(B, service_table_ptr), 4}, {offsetof(B, service_table_size), 4},
        {offsetof(B, win32_service_table), 4}, {offsetof(B, prev), 4},
        {offsetof(B, size), 4},           {offsetof(B, reserved), 12},
    };
    // The fields follow each other without gaps and fill the record.
    std::size_t at = 0;
    for (const Field& f : fields) {
        EXPECT_EQ(f.offset, at);
        at += f.size;
    }
    EXPECT_EQ(at, sizeof(B));

    if constexpr (std::endian::native != std::endian::little)
        GTEST_SKIP() << "the record's bytes are those of a little-endian machine";
    const uint8_t expected[0x50] = {
        0, 0, 0, 0,                                // next
        0x00, 0x04,                                // SDK version 0x0400
        0x00, 0x00,                                // undefined device id
        1, 0,                                      // version 1.0
        0x00, 0x00,                                // flags
        'V', 'O', 'R', 'N', 'E', 'X', 0x00, ' ',   // name
        0x00, 0x00, 0x00, 0x80,                    // undefined init order
        0x10, 0, 0, 0,                             // control procedure
        0x20, 0, 0, 0, 0x30, 0, 0, 0,              // V86 and PM API entries
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // API call addresses, reference data
        0x40, 0, 0, 0, 0, 0, 0, 0,                 // service table and its size 0
        0, 0, 0, 0,                                // no Win32 service table
        'v', 'e', 'r', 'P', 0x50, 0, 0, 0,         // 4.0 tail: marker, size
        '1', 'v', 's', 'R', '2', 'v', 's', 'R', '3', 'v', 's', 'R',
    };
    uint8_t actual[sizeof(B)];
    std::memcpy(actual, &_The_DDB, sizeof actual);
    for (std::size_t i = 0; i < sizeof actual; ++i)
        EXPECT_EQ(actual[i], expected[i]) << "byte " << i;
}

TEST(DescriptorBlock, AddressFieldsLeadToTheFramesCode)
{
    EXPECT_EQ(control_procedure_at(_The_DDB.control_proc), &control_procedure);
    EXPECT_EQ(control_procedure_at(_The_DDB.v86_api_proc), nullptr);
    ASSERT_NE(service_table_at(_The_DDB.service_table_ptr), nullptr);
    EXPECT_EQ(_The_DDB.service_table_size, 0u);
    EXPECT_NE(api_procedure_at(_The_DDB.v86_api_proc), nullptr);
    EXPECT_NE(api_procedure_at(_The_DDB.pm_api_proc), nullptr);
    EXPECT_EQ(api_procedure_at(_The_DDB.control_proc), nullptr);
}

TEST(ControlProcedure, ErrorCodeForIoControlAndDevnodeTruthValueForTheRest)
{
    RecordingServices env;
    VornexDriver driver{env};
    DIOCPARAMETERS open;
    open.dwIoControlCode = DIOC_OPEN;
    DIOCPARAMETERS unknown;
    unknown.dwIoControlCode = 40;
    struct Case {
        uint32_t message;
        DIOCPARAMETERS* params;
        ControlReturn expected;
    };
    const Case cases[] = {
        {SYS_DYNAMIC_DEVICE_INIT, nullptr, {1, false}},
        {SYS_DYNAMIC_DEVICE_EXIT, nullptr, {1, false}},
        {0x00, nullptr, {1, false}},              // a message the driver does not handle
        {W32_DEVICEIOCONTROL, &open, {0, false}},
        {W32_DEVICEIOCONTROL, &unknown, {1, true}},
        {PNP_NEW_DEVNODE, nullptr, {1, true}},    // answered 1 like every other message: an error code
    };
    for (const Case& c : cases) {
        const ControlReturn r = control_procedure(driver, ControlCall{c.message, 0, c.params});
        EXPECT_EQ(r.eax, c.expected.eax) << "message " << c.message;
        EXPECT_EQ(r.carry, c.expected.carry) << "message " << c.message;
    }
}

} // namespace
} // namespace tavrik::vornex::test
