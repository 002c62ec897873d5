// The frame the system loads: the module with its name and description,
// the device descriptor block _The_DDB (exported as entry 1), the control
// procedure that wraps the driver's dispatch, and the two API entries.
//
// The record's address fields hold offsets into the module's code object,
// as the module file carries them before the loader adds the object's base
// (a host build has no 32-bit flat segment to point into); the loader finds
// the code through control_procedure_at and api_procedure_at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vornex/driver.h"

namespace tavrik::vornex {

#pragma pack(push, 1)
// The device descriptor block of a Windows 4.0 virtual device, byte for byte.
struct VxdDeviceDescriptorBlock {
    uint32_t next;                   // kept by the system
    uint16_t sdk_version;
    uint16_t req_device_number;
    uint8_t dev_major_version;
    uint8_t dev_minor_version;
    uint16_t flags;
    char name[8];
    uint32_t init_order;
    uint32_t control_proc;
    uint32_t v86_api_proc;
    uint32_t pm_api_proc;
    uint32_t v86_api_csip;
    uint32_t pm_api_csip;
    uint32_t reference_data;
    uint32_t service_table_ptr;
    uint32_t service_table_size;
    uint32_t win32_service_table;
    uint32_t prev;                   // the 4.0 tail: a marker, the record's size, three reserved words
    uint32_t size;
    uint32_t reserved[3];
};
#pragma pack(pop)

inline constexpr uint16_t kVxdSdkVersion = 0x0400;
inline constexpr uint16_t UNDEFINED_DEVICE_ID = 0;
inline constexpr uint32_t UNDEFINED_INIT_ORDER = 0x80000000;

inline constexpr const char* kModuleName = "VORNEX";
inline constexpr const char* kModuleDescription = "VxD VORNEX (VtoolsD)";
inline constexpr uint16_t kDdbExportOrdinal = 1;
inline constexpr const char* kDdbExportName = "_The_DDB";
// The file the driver is installed as, and the device path a Win32 client
// opens it by (which loads it when it is not loaded yet).
inline constexpr const char* kModuleFileName = "VORNEX.VXD";
inline constexpr const char* kDevicePath = "\\\\.\\VORNEX.VXD";

extern const VxdDeviceDescriptorBlock _The_DDB;

// The registers the system passes with a control message and what the
// control procedure gives back: the answer in EAX and the carry flag, set
// for failure.
struct ControlCall {
    uint32_t message = 0;          // EAX
    uint32_t vm_handle = 0;        // EBX
    DIOCPARAMETERS* params = nullptr;  // ESI, for W32_DEVICEIOCONTROL
};
struct ControlReturn {
    uint32_t eax = 0;
    bool carry = false;
};

// The kit's wrapper: the dispatch's answer is an error code for
// W32_DEVICEIOCONTROL and PNP_NEW_DEVNODE (non-zero = failure) and a truth
// value for every other message (non-zero = success).
ControlReturn control_procedure(VornexDriver& driver, const ControlCall& call);

// The client registers of a V86 or protected-mode API call.
struct ClientRegisters {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0;
    uint32_t flags = 0;
};

using ControlProcedure = ControlReturn (*)(VornexDriver&, const ControlCall&);
using ApiProcedure = void (*)(ClientRegisters&);

// The code at an offset of the module's code object; null when none starts there.
ControlProcedure control_procedure_at(uint32_t offset);
ApiProcedure api_procedure_at(uint32_t offset);
// The service table at an offset (the driver exports no services); null when none lies there.
const uint32_t* service_table_at(uint32_t offset);

} // namespace tavrik::vornex
