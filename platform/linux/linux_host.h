// Everything a program needs to run on this machine's real ports: the real
// clock, the operating-system services with the ppdev library and the
// optional port instructions, the tty COM ports, and the settings of
// tavrik-ports.cfg read once from the start directory.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/linux/kernel.h"
#include "platform/linux/linux_os.h"
#include "platform/linux/port_settings.h"
#include "platform/linux/tty_com.h"
#include "platform/platform.h"

namespace tavrik::linux_hw {

class LinuxHost {
public:
    // Reads `settings_path` (relative paths from the current directory,
    // which at process start is the start directory).
    explicit LinuxHost(UiServices& ui, Kernel& kernel = real_kernel(),
                       const std::string& settings_path = kPortSettingsFile);
    LinuxHost(const LinuxHost&) = delete;
    LinuxHost& operator=(const LinuxHost&) = delete;

    Platform& platform() { return platform_; }
    const PortSettings& settings() const { return settings_; }
    // Problems of the settings file, for a front end to show at start.
    const std::vector<std::string>& settings_problems() const { return settings_.problems; }

private:
    PortSettings settings_;
    RealClock clock_;
    LinuxOs os_;
    TtyComSystem com_;
    Platform platform_;
};

} // namespace tavrik::linux_hw
