// Each file a write or verify reads is opened once, as strace shows it: the
// checks, the passes, the progress and the summary all work on that reading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

constexpr const char* kStrace = "/usr/bin/strace";

// The lines of an strace log that open `name` of the folder.
int opens_of(const std::string& log, const std::filesystem::path& file)
{
    return count_lines_with(log, "openat(AT_FDCWD, \"" + file.string() + "\"");
}

// The sanitizer build's leak check cannot run under a tracer: it is left out
// there, the other checks stay.
std::string without_leak_check()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") + "detect_leaks=0";
}

} // namespace

TEST(CliFileOpens, WriteAndVerifyOpenTheHexFileAndItsCompanionOnce)
{
    if (!std::filesystem::exists(kStrace))
        GTEST_SKIP() << "strace is not installed";
    CliFolder f;
    // A sandbox may forbid tracing altogether.
    if (run_program(kStrace, f.path(), {"-o", "/dev/null", "/bin/true"}).status != 0)
        GTEST_SKIP() << "strace cannot trace here";
    for (const char* command : {"write", "verify", "write"}) {
        SCOPED_TRACE(command);
        const auto log = f.file("openat.log");
        const CliRun r = run_program(kStrace, f.path(),
                                     {"-f", "-E", without_leak_check(), "-e", "trace=openat", "-o", log.string(),
                                      TAVRIK_CLI_PATH, "--sim", "--eep", command, "blink.hex"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string opens = read_file(log);
        EXPECT_EQ(opens_of(opens, f.file("blink.hex")), 1) << opens;
        EXPECT_EQ(opens_of(opens, f.file("blink.eep")), 1) << opens;
    }
}
