// Direct port instructions through ioperm (the 9x family's path), for a
// process that may use them (root on x86). Only the register blocks of the
// three parallel base addresses are opened; any other address is ignored
// (reads give 0xFF), so a stray address cannot fault the process.
#pragma once

#include <string>

#include "platform/linux/kernel.h"
#include "platform/port_bus.h"

namespace tavrik::linux_hw {

class IopermPorts final : public PortInstructions {
public:
    explicit IopermPorts(Kernel& kernel) : kernel_(kernel) {}
    ~IopermPorts() override;
    IopermPorts(const IopermPorts&) = delete;
    IopermPorts& operator=(const IopermPorts&) = delete;

    // Asks for the three register blocks; false with the reason in `problem()`.
    bool enable();
    bool enabled() const { return enabled_; }
    const std::string& problem() const { return problem_; }

    void out8(uint16_t port, uint8_t value) override;
    uint8_t in8(uint16_t port) override;
    uint16_t in16(uint16_t port) override;

private:
    bool allowed(uint16_t port) const;
    void disable();

    Kernel& kernel_;
    bool enabled_ = false;
    std::string problem_;
};

} // namespace tavrik::linux_hw
