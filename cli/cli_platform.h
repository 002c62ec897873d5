// The services tavrik-cli runs on: the simulated bench (--sim) or the host's
// real ports. The console dialog layer is supplied by the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/cli_options.h"
#include "platform/platform.h"

namespace tavrik::cli {

class CliPlatform {
public:
    virtual ~CliPlatform() = default;
    // The services with `ui` as the dialog layer.
    virtual Platform& platform() = 0;
    // Told, once the window has started, which port the command will run on:
    // a parallel port by base address, or COMn (`com` 1..8, `base` 0).
    // The bench hangs its adapter and target there.
    virtual void use_port(uint16_t base, int com) { (void)base, (void)com; }
    // Called after the program has ended: the bench saves its chip. Empty on
    // success, else the message for the user.
    virtual std::string finish() { return {}; }
};

// The bench with the chip loaded from options.sim_dir (a new, erased
// options.sim_part when there is none). Null with `error` set when the
// folder holds a chip that cannot be loaded.
std::unique_ptr<CliPlatform> make_sim_platform(const CliOptions& options, UiServices& ui,
                                               std::string& error);
// The host's parallel and serial ports.
std::unique_ptr<CliPlatform> make_host_platform(UiServices& ui, std::string& error);

} // namespace tavrik::cli
