// The parallel port through ppdev, in the role of the port-driver library:
// its two exports are "present" when the port for the base address in use
// can be claimed. The program names the base only with the access itself,
// so the base in use is the one of the last access: the first access after
// a change of base (or the very first) claims the port for the new base;
// when that fails, that access is skipped, and the export lookups of the
// following accesses fail with the reason in advice(). A port that failed
// is not tried again until the base changes: the program ends after the
// failure, and each try costs system calls inside its calibrated waits.
// Nothing is claimed before the first access.
//
// A read answers the data register from the library's own image of it (the
// last byte written; read from the port once after a claim, before the first
// write) and asks the port only for the status register: the program uses
// only the status bits, and every request is a system call inside the
// calibrated bit timing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/kernel.h"
#include "platform/linux/port_settings.h"
#include "platform/linux/ppdev_port.h"
#include "platform/port_bus.h"

namespace tavrik::linux_hw {

class PpdevLibrary final : public PortDriverLibrary {
public:
    // `note` is added to every advice (for example why direct_io was refused).
    PpdevLibrary(Kernel& kernel, const PortSettings& settings, std::string note = {});

    bool has_export(std::string_view name) override;
    void write_port_ushort(uint16_t port, uint16_t value) override;
    uint32_t read_port_ulong(uint16_t port) override;
    std::string advice() const override;

    std::optional<uint16_t> base_in_use() const { return base_; }
    // The claimed device, empty while none is claimed.
    std::string claimed_device() const { return port_.attached() ? port_.device() : std::string(); }

private:
    bool ready_for(uint16_t base);

    Kernel& kernel_;
    const PortSettings& settings_;
    std::string note_;
    PpdevPort port_;
    std::optional<uint16_t> base_;
    bool failed_ = false;  // the port for base_ could not be claimed or stopped answering
    uint32_t last_read_ = 0;
    std::optional<uint8_t> data_image_;  // unknown until written or read once after a claim
    std::string advice_;
};

} // namespace tavrik::linux_hw
