// One program at a time in a start folder: the commands that write there
// (tavrik.cfg, Readback.txt, hex.tmp) hold an advisory lock on the folder
// while they run, and a second program is told plainly that it has to wait.
#pragma once

#include <string>

#include "platform/folder_lock.h"
#include "tavrik/app/app_state.h"

namespace tavrik {

// The command of this id writes into the start folder.
bool writes_start_folder(int command);
// Takes `folder` for `lock`. False after telling the user that another
// program works there; a folder that cannot be locked at all is used as it is.
bool hold_start_folder(AppState& s, const std::string& folder, FolderLock& lock);
// The text of that message.
std::string start_folder_busy_text(const std::string& folder);

} // namespace tavrik
