// The FILE of write and verify, checked before the window sees it: File >
// Open would cut a name such as "a.hex.bak" to "a.hex" and work on that other
// file, and would keep the previous file when the chosen one is unreadable.
#pragma once

#include <string>

namespace tavrik::cli {

struct FileArgument {
    std::string path;   // absolute, as the open-file dialog hands it over
    std::string error;  // empty when the file can be used
};

FileArgument check_file_argument(const std::string& file);

} // namespace tavrik::cli
