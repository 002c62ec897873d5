#include "cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "support/temp_dir.h"

// POSIX leaves this declaration to the program; passing it on gives the child the test's own
// environment.
extern char** environ;

namespace tavrik::test {

namespace {

std::filesystem::path built_example_dir()
{
    // The executable is <build>/cli/tavrik-cli; the firmware <build>/examples/blink.
    return std::filesystem::path(TAVRIK_CLI_PATH).parent_path().parent_path() / "examples" /
           "blink";
}

} // namespace

bool example_built_here()
{
    // The binary is tested, not the folder, because the folder can exist without compiled
    // firmware.
    return std::filesystem::exists(built_example_dir() / "blink.bin");
}

std::filesystem::path example_firmware_dir()
{
    if (example_built_here())
        return built_example_dir();
    return source_dir() / "examples" / "blink";
}

namespace {

// Starts `program` in `folder` with the given file actions; 0 when it could not start.
pid_t spawn_program(const char* program, const std::filesystem::path& folder,
                    const std::vector<std::string>& args, posix_spawn_file_actions_t& actions)
{
    std::vector<std::string> argv_storage;
    argv_storage.push_back(program);
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The user's state folder (where tavrik-cli --sim keeps its chip) is
    // one in `folder`, never the home folder of whoever runs the tests.
    std::vector<std::string> env_storage;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("XDG_STATE_HOME=", 0) != 0)
            env_storage.emplace_back(*e);
    env_storage.push_back("XDG_STATE_HOME=" + (std::filesystem::absolute(folder) / ".state").string());
    std::vector<char*> env;
    for (auto& e : env_storage)
        env.push_back(e.data());
    env.push_back(nullptr);

    // The child starts in `folder`: change there around the spawn.
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program, &actions, nullptr, argv.data(), env.data());
    std::filesystem::current_path(previous);
    return rc == 0 ? pid : 0;
}

// File actions with standard input from /dev/null and standard output into `out_path`.
void no_input_output_to(posix_spawn_file_actions_t& actions, const std::filesystem::path& out_path)
{
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
}

// A file for what a program prints, outside its folder: the folder may be
// full, and a listing of it should only show the program's own files.
std::filesystem::path capture_path(const char* stream)
{
    static int runs = 0;
    return std::filesystem::temp_directory_path() /
           ("tavrik-test-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) + "." + stream);
}

int wait_for(pid_t pid)
{
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // A child ended by a signal has no exit status and yields -1, as does a run that never
    // started.
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

} // namespace

CliRun run_cli(const std::filesystem::path& folder, const std::vector<std::string>& args)
{
    return run_program(TAVRIK_CLI_PATH, folder, args);
}

CliRun run_without_display(const char* program, const std::filesystem::path& folder,
                           const std::vector<std::string>& args)
{
    std::vector<std::string> env_args{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                                      program};
    env_args.insert(env_args.end(), args.begin(), args.end());
    return run_program("/usr/bin/env", folder, env_args);
}

CliRun run_program(const char* program, const std::filesystem::path& folder,
                   const std::vector<std::string>& args)
{
    CliRun r;
    const auto out_path = capture_path("stdout");
    const auto err_path = capture_path("stderr");

    posix_spawn_file_actions_t actions;
    no_input_output_to(actions, out_path);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = spawn_program(program, folder, args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid == 0)
        return r;
    r.status = wait_for(pid);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    return r;
}

namespace {

// Runs tavrik-cli with standard error read as it runs; once `cue` has been
// shown, `when_cued` is called with the program's process id. When it
// returns false, standard error is no longer read.
CliRun run_cli_watched(const std::filesystem::path& folder, const std::vector<std::string>& args,
                       const std::string& cue, const std::function<bool(pid_t)>& when_cued)
{
    CliRun r;
    int err_pipe[2];
    if (pipe2(err_pipe, O_CLOEXEC) != 0)
        return r;
    // One page: a program whose output is no longer read is held within a
    // page of output.
    fcntl(err_pipe[1], F_SETPIPE_SZ, 4096);
    const auto out_path = capture_path("stdout");
    posix_spawn_file_actions_t actions;
    no_input_output_to(actions, out_path);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    pid_t pid = spawn_program(TAVRIK_CLI_PATH, folder, args, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(err_pipe[1]);
    if (pid == 0) {
        close(err_pipe[0]);
        return r;
    }
    bool cued = false;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(err_pipe[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        r.err.append(buffer, static_cast<std::size_t>(n));
        if (!cued && r.err.find(cue) != std::string::npos) {
            cued = true;
            if (!when_cued(pid))
                break;
        }
    }
    r.status = wait_for(pid);
    close(err_pipe[0]);
    r.out = read_file(out_path);
    std::filesystem::remove(out_path);
    return r;
}

} // namespace

CliRun run_cli_cued(const std::filesystem::path& folder, const std::vector<std::string>& args,
                    const std::string& cue, const std::function<void()>& when_cued)
{
    return run_cli_watched(folder, args, cue, [&](pid_t) {
        when_cued();
        return true;
    });
}

CliRun run_cli_killed_at(const std::filesystem::path& folder, const std::vector<std::string>& args,
                         const std::string& cue)
{
    return run_cli_watched(folder, args, cue, [](pid_t pid) {
        kill(pid, SIGKILL);
        return false;
    });
}

CliRun run_cli_on_terminal(const std::filesystem::path& folder,
                           const std::vector<std::string>& args)
{
    CliRun r;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            close(master);
        return r;
    }
    std::string slave = ptsname(master);
    const auto out_path = capture_path("stdout");

    posix_spawn_file_actions_t actions;
    no_input_output_to(actions, out_path);
    posix_spawn_file_actions_addopen(&actions, 2, slave.c_str(), O_RDWR | O_NOCTTY, 0);
    pid_t pid = spawn_program(TAVRIK_CLI_PATH, folder, args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid == 0) {
        close(master);
        return r;
    }
    // Read the screen while the program runs, so that it never blocks on a
    // full terminal; reading fails once the program has closed its side.
    char buffer[4096];
    for (;;) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        r.err.append(buffer, static_cast<std::size_t>(n));
    }
    close(master);
    r.status = wait_for(pid);
    r.out = read_file(out_path);
    std::filesystem::remove(out_path);
    return r;
}

} // namespace tavrik::test
