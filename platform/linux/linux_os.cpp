#include "platform/linux/linux_os.h"

#include <unistd.h>

#include "base/ascii_case.h"
#include "platform/linux/parport_finder.h"

namespace tavrik::linux_hw {

LinuxOs::LinuxOs(Kernel& kernel, const PortSettings& settings)
    : kernel_(kernel), settings_(settings), ports_(kernel)
{
}

bool LinuxOs::direct_io_in_force()
{
    if (!settings_.direct_io)
        return false;
    if (!direct_checked_) {
        // Set before the attempt, so a refusal is not retried and its reason stays in
        // direct_problem_.
        direct_checked_ = true;
        if (!ports_.enable())
            direct_problem_ = ports_.problem() + "; the parallel port is reached through ppdev instead.";
    }
    return ports_.enabled();
}

OsFamily LinuxOs::os_family()
{
    return direct_io_in_force() ? OsFamily::Win9x : OsFamily::NT;
}

PortDriverLibrary* LinuxOs::load_port_driver(const std::string& name)
{
    // Library names compare without case, as Windows compares file names.
    if (!equal_nocase(name, kPortDriverName))
        return nullptr;
    if (!library_) {
        if (!any_parport(kernel_, settings_))
            return nullptr;
        direct_io_in_force();
        library_ = std::make_unique<PpdevLibrary>(kernel_, settings_, direct_problem_);
    }
    return library_.get();
}

std::string LinuxOs::machine_name()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string LinuxOs::missing_port_driver_text()
{
    return "No parallel port found (no /dev/parport device)!\n\n"
           "Load the parallel-port modules: sudo modprobe parport_pc ppdev\n"
           "Join the group of /dev/parport0, usually 'lp': sudo usermod -aG lp $USER (then log out "
           "and in again)\n"
           "A port at another device: name it in tavrik-ports.cfg (LPT_0378=/dev/parportN).";
}

PortInstructions* LinuxOs::port_instructions()
{
    return direct_io_in_force() ? &ports_ : nullptr;
}

} // namespace tavrik::linux_hw
