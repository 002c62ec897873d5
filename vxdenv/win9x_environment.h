// The Windows 9x environment a virtual device driver lives in, played on
// this machine for the VORNEX module: the VMM's dynamic loading (the module
// found by its file name, its descriptor block read from export 1, the
// control messages sent through the record's control procedure) and the
// Win32 calls a client makes on it (CreateFile, DeviceIoControl,
// CloseHandle, GetLastError). Physical memory and the ports are the
// VxdServices given to it: the simulated bench or this machine's ports.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "vornex/vxd_frame.h"

namespace tavrik::vxdenv {

using Handle = uint32_t;
inline constexpr Handle INVALID_HANDLE_VALUE = 0xFFFFFFFF;

inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr uint32_t ERROR_NOT_SUPPORTED = 50;

class Win9xEnvironment {
public:
    explicit Win9xEnvironment(vornex::VxdServices& services) : services_(services) {}

    // CreateFile on a device path: "\\.\VORNEX.VXD" loads the module when it
    // is not loaded yet (SYS_DYNAMIC_DEVICE_INIT); "\\.\VORNEX" opens the
    // loaded device. Either sends DIOC_OPEN. Names are not case-sensitive.
    Handle create_file(std::string_view path);
    // The request goes to the driver as W32_DEVICEIOCONTROL; true when it
    // answered 0, else false with its answer as the last error.
    bool device_io_control(Handle handle, uint32_t code, const void* in, uint32_t in_size, void* out,
                           uint32_t out_size, uint32_t* bytes_returned);
    // Sends DIOC_CLOSEHANDLE. The module stays loaded.
    bool close_handle(Handle handle);
    // Unloads the module once no handle holds it (SYS_DYNAMIC_DEVICE_EXIT).
    bool unload();
    uint32_t last_error() const { return last_error_; }

    bool loaded() const { return driver_.has_value(); }
    // Every control message sent to the driver, in order.
    const std::vector<uint32_t>& messages() const { return messages_; }
    // The driver's data while it is loaded (null otherwise).
    const vornex::VornexDriver* driver() const { return driver_ ? &*driver_ : nullptr; }

private:
    bool load();
    vornex::ControlReturn send(uint32_t message, vornex::DIOCPARAMETERS* params);
    bool fail(uint32_t error);

    vornex::VxdServices& services_;
    std::optional<vornex::VornexDriver> driver_;
    vornex::ControlProcedure control_ = nullptr;
    std::set<Handle> handles_;
    Handle next_handle_ = 0x40;
    std::vector<uint32_t> messages_;
    uint32_t last_error_ = 0;
};

} // namespace tavrik::vxdenv
