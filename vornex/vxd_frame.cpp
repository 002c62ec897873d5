#include "vornex/vxd_frame.h"

namespace tavrik::vornex {

namespace {

// Where the frame's code and tables lie in the module's code object.
constexpr uint32_t kControlProcOffset = 0x0010;
constexpr uint32_t kV86ApiOffset = 0x0020;
constexpr uint32_t kPmApiOffset = 0x0030;
constexpr uint32_t kServiceTableOffset = 0x0040;

// Both API entries return at once and leave the client's registers alone.
void v86_api_entry(ClientRegisters&) {}
void pm_api_entry(ClientRegisters&) {}

// The service table has no entries; one word stands for its place.
constexpr uint32_t kServiceTable[1] = {0};

// The 4.0 tail's markers: the four characters as the kit's assembler lays
// down a four-character constant, last character first.
constexpr uint32_t chars(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint8_t>(d);
}

} // namespace

const VxdDeviceDescriptorBlock _The_DDB = {
    0,
    kVxdSdkVersion,
    UNDEFINED_DEVICE_ID,
    1,
    0,
    0,
    {'V', 'O', 'R', 'N', 'E', 'X', '\0', ' '},
    UNDEFINED_INIT_ORDER,
    kControlProcOffset,
    kV86ApiOffset,
    kPmApiOffset,
    0,
    0,
    0,
    kServiceTableOffset,
    0,
    0,
    chars('P', 'r', 'e', 'v'),
    sizeof(VxdDeviceDescriptorBlock),
    {chars('R', 's', 'v', '1'), chars('R', 's', 'v', '2'), chars('R', 's', 'v', '3')},
};

ControlReturn control_procedure(VornexDriver& driver, const ControlCall& call)
{
    const uint32_t answer = control_dispatch(driver, call.message, call.params);
    if (call.message == W32_DEVICEIOCONTROL || call.message == PNP_NEW_DEVNODE)
        return ControlReturn{answer, answer != 0};
    return ControlReturn{answer, answer == 0};
}

ControlProcedure control_procedure_at(uint32_t offset)
{
    return offset == kControlProcOffset ? &control_procedure : nullptr;
}

ApiProcedure api_procedure_at(uint32_t offset)
{
    switch (offset) {
    case kV86ApiOffset: return &v86_api_entry;
    case kPmApiOffset: return &pm_api_entry;
    default: return nullptr;
    }
}

const uint32_t* service_table_at(uint32_t offset)
{
    return offset == kServiceTableOffset ? kServiceTable : nullptr;
}

} // namespace tavrik::vornex
