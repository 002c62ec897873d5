/*
 * Reads and changes the process-wide working directory; the error_code overloads turn filesystem
 * failures into nullopt or false instead of exceptions.
 */
#include "platform/os.h"

#include <filesystem>
#include <system_error>

namespace tavrik {

std::optional<std::string> StdDirectoryOs::current_directory()
{
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    if (ec)
        return std::nullopt;
    return p.string();
}

bool StdDirectoryOs::set_current_directory(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    return !ec;
}

} // namespace tavrik
