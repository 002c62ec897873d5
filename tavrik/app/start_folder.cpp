/*
 * Keeps two running copies from working in one start folder at the same time, by naming the
 * commands that need the folder and taking a lock on it.
 */
#include "tavrik/app/start_folder.h"

#include "dialog/ui.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

bool writes_start_folder(int command)
{
    switch (command) {
    case id::kRead:
    case id::kWrite:
    case id::kVerify:
    case id::kFileOpen:
    case id::kSpeedFast:
        return true;
    default:
        break;
    }
    for (int item : kSpeedItems)
        if (item == command)
            return true;
    return false;
}

std::string start_folder_busy_text(const std::string& folder)
{
    return "Another Tavrik is working in this folder:\n" + folder +
           "\n\nTry again when it has finished.";
}

bool hold_start_folder(AppState& s, const std::string& folder, FolderLock& lock)
{
    // Only Busy stops the command; any other result lets it go on, even if it is not a lock taken.
    if (lock.try_take(folder) != LockResult::Busy)
        return true;
    s.platform->ui->message_box(start_folder_busy_text(folder), "Tavrik:", MsgButtons::Ok, nullptr);
    return false;
}

} // namespace tavrik
