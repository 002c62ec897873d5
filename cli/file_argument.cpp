#include "cli/file_argument.h"

#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "platform/text_file.h"
#include "tavrik/app/settings_file.h"

namespace tavrik::cli {

namespace {

// Position of the first ".hex", ".eep" or ".txt" in `name`, as File > Open
// finds it; npos when there is none.
std::size_t first_known_extension(const std::string& name)
{
    const std::string lower = to_lower_ascii(name);
    std::size_t best = std::string::npos;
    for (const char* ext : {".hex", ".eep", ".txt"})
        best = std::min(best, lower.find(ext));
    return best;
}

} // namespace

FileArgument check_file_argument(const std::string& file)
{
    namespace fs = std::filesystem;
    FileArgument r;
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(file), ec);
    if (ec) {
        r.error = file + ": " + ec.message();
        return r;
    }
    r.path = p.lexically_normal().string();

    std::string name = fs::path(r.path).filename().string();
    std::size_t ext = first_known_extension(name);
    if (ext == std::string::npos) {
        r.error = file + ": only .hex, .eep and readback.txt files can be written or verified";
        return r;
    }
    if (ext + 4 != name.size()) {
        r.error = file + ": the name must end in its .hex, .eep or .txt (the program would use " +
                  name.substr(0, ext + 4) + " instead)";
        return r;
    }
    if (r.path.size() > kMaxStoredPathLength) {
        r.error = file + ": the full path is longer than " +
                  std::to_string(kMaxStoredPathLength) +
                  " characters, more than tavrik.cfg can keep";
        return r;
    }
    fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) {
        r.error = file + ": no such file";
        return r;
    }
    if (!fs::is_regular_file(st)) {
        r.error = file + ": not a file";
        return r;
    }
    // Looked at only: the command reads the file once itself.
    if (!readable_file(p.string())) {
        r.error = file + ": cannot be read";
        return r;
    }
    return r;
}

} // namespace tavrik::cli
