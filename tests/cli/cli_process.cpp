#include "cli_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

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
    return std::filesystem::exists(built_example_dir() / "blink.bin");
}

std::filesystem::path example_firmware_dir()
{
    if (example_built_here())
        return built_example_dir();
    return source_dir() / "examples" / "blink";
}

CliRun run_cli(const std::filesystem::path& folder, const std::vector<std::string>& args)
{
    CliRun r;
    auto out_path = folder / ".cli-stdout";
    auto err_path = folder / ".cli-stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    std::vector<std::string> argv_storage;
    argv_storage.push_back(TAVRIK_CLI_PATH);
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child starts in `folder`: change there around the spawn.
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, TAVRIK_CLI_PATH, &actions, nullptr, argv.data(), environ);
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return r;

    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    return r;
}

} // namespace tavrik::test
