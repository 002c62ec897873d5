#include "platform/folder_lock.h"

#include <filesystem>
#include <map>
#include <system_error>

#if defined(__unix__)
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tavrik {

namespace {

struct Held {
    int fd = -1;
    int count = 0;
};

// The folders this process holds, by their resolved path.
std::map<std::string, Held>& held_folders()
{
    static std::map<std::string, Held> folders;
    return folders;
}

std::string folder_key(const std::string& folder)
{
    std::error_code ec;
    auto p = std::filesystem::canonical(folder, ec);
    return ec ? std::string() : p.string();
}

#if defined(__unix__)
// -1 busy (or failed), else the descriptor holding the lock.
int lock_folder(const std::string& key, bool wait, bool& busy)
{
    busy = false;
    const int fd = ::open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int r;
    do
        r = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

void unlock_folder(int fd) { ::close(fd); }
#else
int lock_folder(const std::string&, bool, bool& busy)
{
    busy = false;
    return 0;
}
void unlock_folder(int) {}
#endif

} // namespace

LockResult FolderLock::try_take(const std::string& folder) { return take(folder, false); }

LockResult FolderLock::take_waiting(const std::string& folder) { return take(folder, true); }

LockResult FolderLock::take(const std::string& folder, bool wait)
{
    release();
    const std::string key = folder_key(folder);
    if (key.empty())
        return LockResult::Unavailable;
    auto& folders = held_folders();
    if (auto it = folders.find(key); it != folders.end()) {
        ++it->second.count;
        key_ = key;
        return LockResult::Taken;
    }
    bool busy = false;
    const int fd = lock_folder(key, wait, busy);
    if (fd < 0)
        return busy ? LockResult::Busy : LockResult::Unavailable;
    folders[key] = Held{fd, 1};
    key_ = key;
    return LockResult::Taken;
}

void FolderLock::release()
{
    if (key_.empty())
        return;
    auto& folders = held_folders();
    auto it = folders.find(key_);
    if (it != folders.end() && --it->second.count == 0) {
        unlock_folder(it->second.fd);
        folders.erase(it);
    }
    key_.clear();
}

} // namespace tavrik
