// Runs the built tavrik-cli as a process in a folder and collects what it
// printed and its exit status.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavrik::test {

struct CliRun {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

CliRun run_cli(const std::filesystem::path& folder, const std::vector<std::string>& args);
// Any other built program, the same way.
CliRun run_program(const char* program, const std::filesystem::path& folder,
                   const std::vector<std::string>& args);
// A window program the same way, with no display of any kind in its
// environment (no X, no Wayland, no Qt platform chosen).
CliRun run_without_display(const char* program, const std::filesystem::path& folder,
                           const std::vector<std::string>& args);
// A command line a window program refused without a display: status 1,
// standard error beginning with `said` and holding the `usage` line, and
// nothing on standard output.
inline void expect_refused_command_line(const CliRun& r, const std::string& said,
                                        const std::string& usage)
{
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(usage), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// The same with standard error on a terminal (a pseudo-terminal whose screen
// output lands in `err`).
CliRun run_cli_on_terminal(const std::filesystem::path& folder,
                           const std::vector<std::string>& args);

// The same with standard error read as the program runs: once it has shown
// `cue`, `when_cued` is called (to let go of a folder the program waits for).
CliRun run_cli_cued(const std::filesystem::path& folder, const std::vector<std::string>& args,
                    const std::string& cue, const std::function<void()>& when_cued);
// The same, killed with SIGKILL (as by the user, or a power cut) once it has
// shown `cue`. Its standard error is no longer read from then on, so that it
// is held within a page of output and cannot run on to its end before the
// signal arrives. The status is then -1.
CliRun run_cli_killed_at(const std::filesystem::path& folder, const std::vector<std::string>& args,
                         const std::string& cue);

// The example firmware's folder: the one built in this build tree when the
// AVR toolchain made it, else the copy kept in the source tree.
std::filesystem::path example_firmware_dir();
bool example_built_here();

} // namespace tavrik::test
