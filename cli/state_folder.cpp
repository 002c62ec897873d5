/*
 * Chooses the simulated chip's folder from the environment, trying XDG_STATE_HOME, then HOME, then
 * a default.
 */
#include "cli/state_folder.h"

#include <cstdlib>
#include <filesystem>

#include "backend/bench_options.h"

namespace tavrik::cli {

namespace {

// An environment variable that names an absolute path, else empty.
std::filesystem::path absolute_path_in(const char* variable)
{
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as unset.
    if (!value || !*value)
        return {};
    const std::filesystem::path p(value);
    // A relative path would name another folder from each working directory, so it is ignored.
    return p.is_absolute() ? p : std::filesystem::path();
}

} // namespace

std::string default_sim_folder()
{
    std::filesystem::path state = absolute_path_in("XDG_STATE_HOME");
    if (state.empty()) {
        const std::filesystem::path home = absolute_path_in("HOME");
        if (home.empty())
            return backend::kDefaultSimFolder;
        state = home / ".local" / "state";
    }
    return (state / "tavrik" / "sim").string();
}

} // namespace tavrik::cli
