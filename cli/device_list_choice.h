// Which device list a run uses: the one named with --device-list, else the
// start folder's tavrik.ini, else the list installed with the program
// (share/tavrik/installed/tavrik.ini beside the program's bin folder), so that an
// installed tavrik-cli works from any folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavrik::cli {

struct DeviceListChoice {
    std::string path;   // empty: the start folder's own tavrik.ini
    std::string note;   // what the user is told once (the installed list is used)
    std::string error;  // the named list cannot be used
};

// `program` is the running program's file (for the installed list).
DeviceListChoice choose_device_list(const std::optional<std::string>& named,
                                    const std::filesystem::path& program);

// The running program's own file; empty when the system does not say.
std::filesystem::path running_program();

} // namespace tavrik::cli
