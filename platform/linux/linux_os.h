// The operating-system services on Linux. The ppdev back end plays the NT
// family's port-driver library, so the family is NT; with direct_io=on in
// tavrik-ports.cfg and ioperm granted, it is the 9x family with direct port
// instructions. "DLPORTIO.dll" loads as the ppdev library, or not at all
// when the machine shows no parallel port (then the program offers only
// the COM ports, as without the driver library).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/ioperm_ports.h"
#include "platform/linux/kernel.h"
#include "platform/linux/port_settings.h"
#include "platform/linux/ppdev_library.h"
#include "platform/os.h"

namespace tavrik::linux_hw {

inline constexpr const char* kPortDriverName = "DLPORTIO.dll";

class LinuxOs final : public StdDirectoryOs {
public:
    LinuxOs(Kernel& kernel, const PortSettings& settings);

    OsFamily os_family() override;
    PortDriverLibrary* load_port_driver(const std::string& name) override;
    PortInstructions* port_instructions() override;
    // The machine shows no parallel port: which modules to load, which group
    // to join, where to name a device.
    std::string missing_port_driver_text() override;
    std::string machine_name() override;

    // Why direct_io=on is not in force (empty when it is or was not asked for).
    const std::string& direct_io_problem() const { return direct_problem_; }
    PpdevLibrary* library() { return library_.get(); }

private:
    bool direct_io_in_force();

    Kernel& kernel_;
    const PortSettings& settings_;
    IopermPorts ports_;
    bool direct_checked_ = false;
    std::string direct_problem_;
    std::unique_ptr<PpdevLibrary> library_;
};

} // namespace tavrik::linux_hw
