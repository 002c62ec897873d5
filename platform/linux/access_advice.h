// Plain hints for the user after a device could not be used: what is
// missing and what to do about it (which module to load, which group to join).
#pragma once

#include <string>

#include "platform/linux/kernel.h"

namespace tavrik::linux_hw {

enum class DeviceKind { Parport, Tty };

// The hint after `open` of `path` failed with -error.
std::string open_failure_advice(Kernel& kernel, DeviceKind kind, const std::string& path, int error);
// The hint after PPEXCL or PPCLAIM on an open ppdev node failed with -error.
// ppdev refuses an exclusive claim with ENXIO while another driver (or
// program) has the port registered.
std::string claim_failure_advice(Kernel& kernel, const std::string& path, int error);
// The hint when access rights are missing: names the device's group.
std::string permission_advice(Kernel& kernel, DeviceKind kind, const std::string& path);
// Where a device path from outside really leads: with its symbolic links
// followed it must lie under /dev/ and be a character device, else the
// program does not open it. Empty when it may be opened; a path that does
// not resolve is left to the open and its own hint.
std::string device_node_refusal(Kernel& kernel, const std::string& path);
// The system's short text for an error number, e.g. "No such file or directory".
std::string error_text(int error);

} // namespace tavrik::linux_hw
