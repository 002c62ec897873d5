/*
 * Settles on one device list by trying the places in a fixed order and stopping at the first that
 * fits. A named list that cannot be read ends in an error, with no fallback to the other places.
 * An empty path without an error means the start folder's list, and the same result comes back
 * when no list was found.
 */
#include "cli/device_list_choice.h"

#include <fstream>
#include <system_error>

#include "avr/device_list.h"
#include "base/shown_name.h"
#include "cli/file_argument.h"

namespace tavrik::cli {

namespace {

namespace fs = std::filesystem;

bool readable_file(const fs::path& p)
{
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return false;
    // A regular file may still refuse to be opened, so one opening is tried; the stream closes on
    // return.
    std::ifstream probe(p, std::ios::binary);
    return static_cast<bool>(probe);
}

} // namespace

fs::path running_program()
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

DeviceListChoice choose_device_list(const std::optional<std::string>& named, const fs::path& program)
{
    DeviceListChoice c;
    std::error_code ec;
    if (named) {
        fs::path p = fs::absolute(*named, ec);
        if (ec || !readable_file(p)) {
            c.error = "the device list " + shown_name(*named) + " cannot be read";
            return c;
        }
        c.path = named_path(p);
        return c;
    }
    // The start folder's own list, also one the window could not open
    // (read-only): the window's message then says so, as it always has.
    if (fs::exists(kDeviceListFile, ec))
        return c;
    if (program.empty())
        return c;
    // A program at /usr/bin/tavrik-cli gives /usr/share/tavrik/installed/ and the list's name:
    // "bin/.." is folded away as text.
    fs::path installed = (program.parent_path() / ".." / "share" / "tavrik" / "installed" / kDeviceListFile).lexically_normal();
    if (!readable_file(installed))
        return c;
    c.path = installed.string();
    c.note = std::string("no ") + kDeviceListFile + " in this folder: using " + c.path;
    return c;
}

} // namespace tavrik::cli
