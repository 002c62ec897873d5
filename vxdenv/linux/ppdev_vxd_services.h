// The driver's environment on this machine's parallel ports through ppdev.
// The BIOS data area is made from the ports the kernel lists: LPT1..LPT3
// are the first three that report a base address, in the order of their
// numbers (the kernel probes 0x3BC, 0x378, 0x278 in the BIOS's order). The
// port instructions on a port's data, status and control registers become
// ppdev requests on its /dev/parportN, claimed exclusively at its first
// access; any other address reads 0xFF and ignores writes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/kernel.h"
#include "platform/linux/ppdev_port.h"
#include "vornex/vxd_services.h"

namespace tavrik::vxdenv {

class PpdevVxdServices final : public vornex::VxdServices {
public:
    explicit PpdevVxdServices(linux_hw::Kernel& kernel);

    const uint8_t* _MapPhysToLinear(uint32_t physical, uint32_t size, uint32_t flags) override;
    uint8_t in_byte(uint16_t port) override;
    void out_byte(uint16_t port, uint8_t value) override;

    // "LPT1: /dev/parport0 at 0378" for each port offered; empty when none.
    std::vector<std::string> listing() const;
    // What went wrong with a port (cannot be claimed, stopped answering), once per port.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct Lpt {
        uint16_t base = 0;
        std::string device;
        std::unique_ptr<linux_hw::PpdevPort> port;
        bool failed = false;
    };
    // The port whose registers hold `address`, claimed; null when there is none or it failed.
    linux_hw::PpdevPort* port_at(uint16_t address, unsigned& offset);
    void note_failure(Lpt& lpt);

    std::vector<Lpt> lpts_;
    std::array<uint8_t, 0x100> bios_{};  // physical 0x400..0x4FF
    std::vector<std::string> problems_;
};

} // namespace tavrik::vxdenv
