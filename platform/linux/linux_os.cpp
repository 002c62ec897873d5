/*
 * Reports which operating-system family the programs should see and hands out the matching way to
 * the parallel port. Both answers rest on direct_io_in_force, which tries to open the ports at
 * most once.
 */
#include "platform/linux/linux_os.h"

#include <cctype>

#include "platform/linux/parport_finder.h"

namespace tavrik::linux_hw {

namespace {
bool same_name(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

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
    // Library names compare without case, as the original system's do.
    if (!same_name(name, kPortDriverName))
        return nullptr;
    if (!library_) {
        // Without a parallel port nothing is cached, so a later call looks again.
        if (!any_parport(kernel_, settings_))
            return nullptr;
        // Called for its side effect: direct_problem_ must be filled before the library is built
        // with it.
        direct_io_in_force();
        library_ = std::make_unique<PpdevLibrary>(kernel_, settings_, direct_problem_);
    }
    return library_.get();
}

PortInstructions* LinuxOs::port_instructions()
{
    return direct_io_in_force() ? &ports_ : nullptr;
}

} // namespace tavrik::linux_hw
