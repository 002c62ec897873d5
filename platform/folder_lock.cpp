#include "platform/folder_lock.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#if defined(__unix__)
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace tavrik {

namespace {

struct Held {
    std::intptr_t handle = -1;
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
std::intptr_t lock_folder(const std::string& key, bool wait, bool& busy)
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

void unlock_folder(const std::string&, std::intptr_t fd) { ::close(static_cast<int>(fd)); }
#elif defined(_WIN32)
// Windows has no lock on a folder that the 9x family knows: the folder is
// held by a hidden file in it, opened with no sharing, so that a second
// program's open fails with a sharing violation. The file goes when it is
// let go of.
std::string lock_file_of(const std::string& key) { return (std::filesystem::path(key) / "tavrik.lck").string(); }

std::intptr_t lock_folder(const std::string& key, bool wait, bool& busy)
{
    const std::string file = lock_file_of(key);
    for (;;) {
        HANDLE h = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            busy = false;
            return reinterpret_cast<std::intptr_t>(h);
        }
        busy = GetLastError() == ERROR_SHARING_VIOLATION;
        if (!busy || !wait)
            return -1;
        Sleep(50);
    }
}

void unlock_folder(const std::string& key, std::intptr_t handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    // Fails, harmlessly, when another program has opened it meanwhile.
    DeleteFileA(lock_file_of(key).c_str());
}
#else
std::intptr_t lock_folder(const std::string&, bool, bool& busy)
{
    busy = false;
    return 0;
}
void unlock_folder(const std::string&, std::intptr_t) {}
#endif

} // namespace

std::string folder_lock_order(const std::string& folder)
{
    const std::string key = folder_key(folder);
#if defined(__unix__)
    struct stat st {};
    if (key.empty() || ::stat(key.c_str(), &st) != 0)
        return {};
    char order[48];
    std::snprintf(order, sizeof order, "%016llx:%016llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return order;
#else
    return key;
#endif
}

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
    const std::intptr_t handle = lock_folder(key, wait, busy);
    if (handle == -1)
        return busy ? LockResult::Busy : LockResult::Unavailable;
    folders[key] = Held{handle, 1};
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
        unlock_folder(key_, it->second.handle);
        folders.erase(it);
    }
    key_.clear();
}

} // namespace tavrik
