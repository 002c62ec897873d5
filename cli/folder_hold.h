// The folders tavrik-cli works in, held for the whole run: the start folder
// and the simulated chip's folder. Another program working there makes the
// command wait (--wait) or be refused; a folder that cannot be locked at all
// is refused too, unless the user goes on without the lock (--no-lock).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/folder_lock.h"

namespace tavrik::cli {

struct RunFolder {
    FolderLock* lock = nullptr;
    std::string folder;
    std::string what;  // names the folder for the user ("the start folder")
    bool create = false;  // made when missing, just before it is taken
};

struct HoldChoice {
    bool wait = false;     // --wait
    bool no_lock = false;  // --no-lock
};

// Takes the folders in one fixed order (folder_lock_order), so that two runs
// whose folders cross never wait for each other. False with `error` set when
// one is busy and the user did not ask to wait, or cannot be locked at all
// and the user did not say to go on without the lock.
bool hold_folders(const std::vector<RunFolder>& folders, HoldChoice choice, std::ostream& err,
                  std::string& error);

// The simulated chip's folder, created when missing so that it can be held.
// A folder still missing is nobody's start folder: it is taken last, after
// the folders that exist, and only then made.
RunFolder chip_run_folder(FolderLock& lock, const std::string& folder);

} // namespace tavrik::cli
