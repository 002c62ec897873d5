// Which /dev/parportN stands for a parallel base address (0x278, 0x378,
// 0x3BC). In this order:
//  1. the device named in tavrik-ports.cfg (LPT_0378=/dev/parport1);
//  2. the port whose base address the kernel reports in
//     /proc/sys/dev/parport/parportN/base-addr;
//  3. when no port reports that address, the fixed fallback 0x378 ->
//     parport0, 0x278 -> parport1, 0x3BC -> parport2, provided the kernel
//     does not report that port at another of the three addresses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/kernel.h"
#include "platform/linux/port_settings.h"

namespace tavrik::linux_hw {

struct KernelParport {
    int number = 0;                    // N of parportN
    std::optional<uint16_t> base;      // as the kernel reports it
};

struct ParportChoice {
    std::string device;   // empty when there is none
    std::string reason;   // why there is none (a hint for the user)
};

// The parallel ports the kernel lists (from /proc/sys/dev/parport, /sys/class/ppdev and /dev).
std::vector<KernelParport> kernel_parports(Kernel& kernel);
// True when the machine shows any parallel port at all (or the settings name one).
bool any_parport(Kernel& kernel, const PortSettings& settings);
ParportChoice choose_parport(Kernel& kernel, const PortSettings& settings, uint16_t base);

} // namespace tavrik::linux_hw
