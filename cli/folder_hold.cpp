#include "cli/folder_hold.h"

#include <filesystem>
#include <system_error>

namespace tavrik::cli {

bool hold_folder(FolderLock& lock, const std::string& folder, const std::string& what, bool wait,
                 std::ostream& err, std::string& error)
{
    if (lock.try_take(folder) != LockResult::Busy)
        return true;
    std::error_code ec;
    const auto shown = std::filesystem::canonical(folder, ec);
    const std::string busy =
        "another Tavrik is working in " + what + " " + (ec ? folder : shown.string());
    if (!wait) {
        error = busy + "; try again when it has finished, or use --wait";
        return false;
    }
    err << "tavrik-cli: " << busy << "; waiting until it has finished\n" << std::flush;
    lock.take_waiting(folder);
    return true;
}

bool hold_chip_folder(FolderLock& lock, const std::string& folder, bool wait, std::ostream& err,
                      std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return hold_folder(lock, folder, "the simulated chip", wait, err, error);
}

} // namespace tavrik::cli
