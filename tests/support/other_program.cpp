/*
 * Holds a folder's lock from a forked child, with two pipes between the processes: the child
 * reports one byte on `held`, then blocks on `release` until the parent closes its end. The
 * constructor waits for that byte, and leave() closes the pipe and reaps the child.
 */
#include "support/other_program.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrik::test {

OtherProgramIn::OtherProgramIn(const std::filesystem::path& folder)
{
    int held[2], release[2];
    if (pipe(held) != 0)
        return;
    if (pipe(release) != 0) {
        close(held[0]);
        close(held[1]);
        return;
    }
    const std::string path = folder.string();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only system calls here: the child of a threaded process.
        close(held[0]);
        // While the child kept this write end, its own read below could never reach end of file.
        close(release[1]);
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
        const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? '1' : '0';
        if (write(held[1], &ok, 1) != 1)
            _exit(1);
        char c;
        while (read(release[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(held[1]);
    close(release[0]);
    char ok = '0';
    const bool told = pid > 0 && read(held[0], &ok, 1) == 1;
    close(held[0]);
    pid_ = pid;
    release_fd_ = release[1];
    if (!told || ok != '1')
        leave();
}

void OtherProgramIn::leave()
{
    if (release_fd_ >= 0) {
        close(release_fd_);
        release_fd_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

} // namespace tavrik::test
