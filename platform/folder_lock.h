// An advisory lock on a folder (flock; on Windows a lock file opened without
// sharing), so that two programs never work on the same files at once. Within one process the lock is shared: taking a
// folder this process already holds always succeeds and is counted, so a
// front end may hold a folder for its whole run while the program takes it
// again for each command.
#pragma once

#include <string>

namespace tavrik {

enum class LockResult {
    Taken,        // held until release()
    Busy,         // another process holds the folder
    Unavailable,  // the folder cannot be opened; nothing is held
};

// The place of `folder` in the one order in which a program takes several
// folders (device and inode number; the resolved path where the system has
// none), so that two programs that want the same folders never each hold
// one and wait for the other's. Empty when the folder cannot be found.
std::string folder_lock_order(const std::string& folder);

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder at once or says it is busy.
    LockResult try_take(const std::string& folder);
    // Waits until the other process lets go of the folder.
    LockResult take_waiting(const std::string& folder);
    void release();
    bool held() const { return !key_.empty(); }

private:
    LockResult take(const std::string& folder, bool wait);

    std::string key_;
};

} // namespace tavrik
