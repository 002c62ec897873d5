// The control messages and request codes the driver answers, with their
// system numbers, and the record a W32_DEVICEIOCONTROL message points at.
#pragma once

#include <cstdint>

namespace tavrik::vornex {

inline constexpr uint32_t SYS_DYNAMIC_DEVICE_INIT = 0x1B;
inline constexpr uint32_t SYS_DYNAMIC_DEVICE_EXIT = 0x1C;
inline constexpr uint32_t PNP_NEW_DEVNODE = 0x22;
inline constexpr uint32_t W32_DEVICEIOCONTROL = 0x23;

inline constexpr uint32_t DIOC_OPEN = 0;
inline constexpr uint32_t DIOC_CLOSEHANDLE = 0xFFFFFFFF;  // -1
inline constexpr uint32_t IOCTL_READ_STATUS = 10;
inline constexpr uint32_t IOCTL_WRITE_DATA = 20;
inline constexpr uint32_t IOCTL_WRITE_CONTROL = 30;

// The request as the system hands it to the driver. The buffers are the
// calling application's own memory, used in place.
struct DIOCPARAMETERS {
    uint32_t VMHandle = 0;
    uint32_t dwIoControlCode = 0;
    const void* lpvInBuffer = nullptr;
    uint32_t cbInBuffer = 0;
    void* lpvOutBuffer = nullptr;
    uint32_t cbOutBuffer = 0;
    uint32_t* lpcbBytesReturned = nullptr;  // may be null
    uint32_t hDevice = 0;
};

} // namespace tavrik::vornex
