// Output that cannot be written is a failure of the run, never a silent
// success: standard output on /dev/full, or into a pipe whose reader has
// gone, which must not kill the run half-way through a write either.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "cli_fixture.h"

extern char** environ;

using namespace tavrik::test;

namespace {

struct PipedRun {
    int status = -1;     // exit status, -1 when the process did not exit
    int signal = 0;      // the signal that ended it, if one did
    std::string err;     // standard error, when it went to a file
};

// tavrik-cli --sim ARGS in `f` with standard output (and with `both` also
// standard error) into a pipe whose reading end is already closed: every
// write there fails, as after `| head` has read its lines and gone.
PipedRun run_into_closed_pipe(const CliFolder& f, const std::vector<std::string>& args, bool both)
{
    PipedRun r;
    int fds[2];
    if (::pipe(fds) != 0)
        return r;
    ::close(fds[0]);
    const auto err_path = f.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (both)
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> storage{TAVRIK_CLI_PATH, "--sim=tavrik-sim"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(f.path());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, TAVRIK_CLI_PATH, &actions, nullptr, argv.data(), environ);
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0)
        return r;
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        r.signal = WTERMSIG(wstatus);
    if (!both)
        r.err = read_file(err_path);
    return r;
}

} // namespace

TEST(CliLostOutput, AClosedPipeDoesNotKillAWriteWhichFinishesAndSaysItsOutputWasLost)
{
    CliFolder f;
    // Everything into the pipe, as with 2>&1 | head -3.
    const PipedRun all = run_into_closed_pipe(f, {"--yes", "--eep", "write", "blink.hex"}, true);
    EXPECT_EQ(all.signal, 0) << "killed by signal " << all.signal;
    EXPECT_EQ(all.status, 1);
    // The command went to its end: the chip holds both files and was saved.
    EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), hex_image(f.file("blink.hex"), kMega8FlashBytes));
    EXPECT_EQ(bytes_of(f.chip_file("eeprom.bin")), hex_image(f.file("blink.eep"), kMega8EepromBytes));
    // The target was let go of: the next run finds the chip as it was left.
    const CliRun next = f.sim({"verify", "blink.hex"});
    EXPECT_EQ(next.status, 0) << next.err;

    // Standard output alone: the summary is lost, and standard error says so.
    const PipedRun out = run_into_closed_pipe(f, {"verify", "blink.hex"}, false);
    EXPECT_EQ(out.signal, 0);
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(holds(out.err, "tavrik-cli: standard output could not be written (Broken pipe): what the "
                               "command printed there is lost"));
}

TEST(CliLostOutput, StandardOutputOnAFullDeviceIsAFailureWithAMessage)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "this system has no /dev/full";
    CliFolder f;
    ASSERT_EQ(f.sim({"--yes", "write", "blink.hex"}).status, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--sim=tavrik-sim", "eeprom"}, {"--sim=tavrik-sim", "verify", "blink.hex"}, {"--help"}}) {
        SCOPED_TRACE(args.back());
        std::string command = std::string("exec '") + TAVRIK_CLI_PATH + "'";
        for (const std::string& a : args)
            command += " " + a;
        const CliRun r = run_program("/bin/sh", f.path(), {"-c", command + " > /dev/full"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(holds(r.err, "tavrik-cli: standard output could not be written (No space left on "
                                 "device): what the command printed there is lost"));
    }
}
