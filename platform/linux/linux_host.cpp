/*
 * Loads the port settings first, hands them to the OS and COM services, then points the platform
 * at its members.
 */
#include "platform/linux/linux_host.h"

namespace tavrik::linux_hw {

LinuxHost::LinuxHost(UiServices& ui, Kernel& kernel, const std::string& settings_path)
    : settings_(load_port_settings(settings_path)), os_(kernel, settings_), com_(kernel, settings_)
{
    platform_.clock = &clock_;
    platform_.os = &os_;
    platform_.com = &com_;
    platform_.ui = &ui;
}

} // namespace tavrik::linux_hw
