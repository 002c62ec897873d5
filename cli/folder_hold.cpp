/*
 * Locks a run's folders one after the other in sorted order and stops at the first that cannot be
 * had. Each folder is first tried without waiting; the result and the user's choice then decide
 * between going on, refusing and waiting. The locks belong to the caller's FolderLock objects, and
 * nothing here gives back those already taken when a later folder fails.
 */
#include "cli/folder_hold.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/shown_name.h"

namespace tavrik::cli {

namespace {

std::string shown_folder(const std::string& folder)
{
    // Resolved so that "." is shown as the real folder; a folder that cannot be resolved is shown
    // as given.
    std::error_code ec;
    const auto resolved = std::filesystem::canonical(folder, ec);
    return shown_name(ec ? folder : resolved.string());
}

bool hold_folder(const RunFolder& f, HoldChoice choice, std::ostream& err, std::string& error)
{
    if (f.create) {
        std::error_code ec;
        // A failure is not reported here; the attempt to lock the folder decides what happens
        // next.
        std::filesystem::create_directories(f.folder, ec);
    }
    const LockResult taken = f.lock->try_take(f.folder);
    if (taken == LockResult::Taken)
        return true;
    const std::string where = f.what + " " + shown_folder(f.folder);
    if (taken == LockResult::Unavailable) {
        if (choice.no_lock) {
            err << "tavrik-cli: " << where << " cannot be locked; going on without the lock (--no-lock)\n";
            return true;
        }
        error = where + " cannot be locked (it cannot be opened, or its file system has no locks): "
                        "nothing is written there; --no-lock goes on without the lock";
        return false;
    }
    const std::string busy = "another Tavrik is working in " + where;
    if (!choice.wait) {
        error = busy + "; try again when it has finished, or use --wait";
        return false;
    }
    // Flushed because the next call may block for a long time, and the user should know why.
    err << "tavrik-cli: " << busy << "; waiting until it has finished\n" << std::flush;
    // With --no-lock a wait that ends without the lock still lets the run go on.
    if (f.lock->take_waiting(f.folder) == LockResult::Taken || choice.no_lock)
        return true;
    error = where + " cannot be locked";
    return false;
}

} // namespace

bool hold_folders(const std::vector<RunFolder>& folders, HoldChoice choice, std::ostream& err,
                  std::string& error)
{
    std::vector<std::pair<std::string, const RunFolder*>> ordered;
    for (const RunFolder& f : folders)
        ordered.emplace_back(folder_lock_order(f.folder), &f);
    // A folder that cannot be found has no place: it comes last, where it
    // is made, or refused (or passed with --no-lock).
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return !a.first.empty() && (b.first.empty() || a.first < b.first);
    });
    for (const auto& [order, f] : ordered)
        if (!hold_folder(*f, choice, err, error))
            return false;
    return true;
}

RunFolder chip_run_folder(FolderLock& lock, const std::string& folder)
{
    return {&lock, folder, "the simulated chip", true};
}

} // namespace tavrik::cli
