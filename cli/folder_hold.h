// The folders tavrik-cli works in, held for the whole run: the start folder
// and the simulated chip's folder. Another program working there makes the
// command wait (--wait) or be refused.
#pragma once

#include <ostream>
#include <string>

#include "platform/folder_lock.h"

namespace tavrik::cli {

// `what` names the folder for the user ("the start folder"). False with
// `error` set when another program holds it and the user did not ask to wait.
bool hold_folder(FolderLock& lock, const std::string& folder, const std::string& what, bool wait,
                 std::ostream& err, std::string& error);

// The simulated chip's folder, created when missing so that it can be held.
bool hold_chip_folder(FolderLock& lock, const std::string& folder, bool wait, std::ostream& err,
                      std::string& error);

} // namespace tavrik::cli
