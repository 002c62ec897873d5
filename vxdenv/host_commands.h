// The requests vornex-host makes as a Win32 client of VORNEX: `status N`,
// `data N VALUE`, `control N VALUE`, with N the LPT index and VALUE a byte,
// and the options that choose where the driver runs.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "vxdenv/win9x_environment.h"

namespace tavrik::vxdenv {

enum class HostRequest { Status, Data, Control };

struct HostCommand {
    HostRequest request = HostRequest::Status;
    int32_t index = 0;   // passed on as given; the driver judges it
    uint8_t value = 0;   // data and control only
};

struct HostOptions {
    bool help = false;
    bool version = false;
    bool sim = false;
    std::vector<uint16_t> sim_without;  // bench ports taken out (0x278, 0x378, 0x3BC)
    std::vector<HostCommand> commands;
};

// Empty when the command line was understood, else the message.
std::string parse_host_arguments(const std::vector<std::string>& args, HostOptions& options);
std::string host_usage_text();

// Opens the driver, sends one request per command and prints one line for
// each ("status 1: 78", "data 1 55: done", "control 2 0F: failed, error 1"),
// then closes and unloads it. True when the open and every request succeeded.
bool run_host_commands(Win9xEnvironment& env, const std::vector<HostCommand>& commands,
                       std::ostream& out);

} // namespace tavrik::vxdenv
