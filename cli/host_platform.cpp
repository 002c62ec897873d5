// The host's real ports: ppdev parallel ports and tty COM ports.
#include <iostream>

#include "cli/cli_platform.h"
#include "platform/linux/linux_host.h"

namespace tavrik::cli {

namespace {

class HostPlatform final : public CliPlatform {
public:
    explicit HostPlatform(UiServices& ui) : host_(ui) {}
    Platform& platform() override { return host_.platform(); }
    const std::vector<std::string>& problems() const { return host_.settings_problems(); }

private:
    linux_hw::LinuxHost host_;
};

} // namespace

std::unique_ptr<CliPlatform> make_host_platform(UiServices& ui, std::string&)
{
    auto p = std::make_unique<HostPlatform>(ui);
    // A damaged port settings file is no reason to stop: the defaults stand.
    for (const auto& problem : p->problems())
        std::cerr << "tavrik-cli: " << problem << '\n';
    return p;
}

} // namespace tavrik::cli
