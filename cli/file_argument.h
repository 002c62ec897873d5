// The FILE of write and verify, checked before the window sees it: File >
// Open would cut a name such as "a.hex.bak" to "a.hex" and work on that other
// file, and would keep the previous file when the chosen one is unreadable.
#pragma once

#include <filesystem>
#include <string>

namespace tavrik::cli {

// `path` as an absolute path without its "." parts. A ".." stays: after a
// link it leads where the system takes it, not to the folder before the link.
std::string named_path(const std::filesystem::path& path);

struct FileArgument {
    std::string path;   // absolute, as the open-file dialog hands it over
    std::string error;  // empty when the file can be used
};

FileArgument check_file_argument(const std::string& file);

} // namespace tavrik::cli
