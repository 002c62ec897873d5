/*
 * Turns a file argument into an absolute path and checks it, first by its name and only then on
 * the disk. The first check that fails sets the error and returns. The path may be filled in by
 * then, so a caller has to look at the error first.
 */
#include "cli/file_argument.h"

#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "base/shown_name.h"
#include "imagefile/file_format.h"
#include "platform/text_file.h"
#include "tavrik/app/settings_file.h"

namespace tavrik::cli {

namespace {

struct KnownExtension {
    std::size_t at = std::string::npos;
    std::size_t length = 0;
};

// The first known extension in `name` (".hex", ".eep", ".txt", the
// S-record, binary and ELF names), as File > Open finds it.
KnownExtension first_known_extension(const std::string& name)
{
    // Goes from left to right, so the earliest extension wins: "a.hex.bak" gives position 1 and
    // length 4.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (const std::size_t length = known_extension_length(std::string_view(name).substr(i)); length != 0)
            return {i, length};
    return {};
}

} // namespace

std::string named_path(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    std::filesystem::path named;
    // A trailing slash leaves an empty part, which is dropped like ".": "/w/./a.hex/" becomes
    // "/w/a.hex". When no absolute path can be made, the path is cleaned as given.
    for (const auto& part : ec ? path : full)
        if (!part.empty() && part != ".")
            named /= part;
    return named.string();
}

FileArgument check_file_argument(const std::string& file)
{
    namespace fs = std::filesystem;
    FileArgument r;
    const std::string shown = shown_name(file);
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(file), ec);
    if (ec) {
        r.error = shown + ": " + ec.message();
        return r;
    }
    r.path = named_path(p);

    std::string name = fs::path(r.path).filename().string();
    const KnownExtension ext = first_known_extension(name);
    if (ext.at == std::string::npos) {
        r.error = shown + ": only .hex, .eep and readback.txt files, S-records (.srec, .s19, .s28, .s37, "
                         ".mot), raw binaries (.bin) and ELF files (.elf) can be written or verified";
        return r;
    }
    // The extension has to reach the end of the name. For "a.hex.bak" 1 + 4 is 5 and the name has
    // 9 characters, so it is refused.
    if (ext.at + ext.length != name.size()) {
        r.error = shown + ": the name must end in its " + shown_name(name.substr(ext.at, ext.length)) +
                  " (the program would use " + shown_name(name.substr(0, ext.at + ext.length)) + " instead)";
        return r;
    }
    // Measured on the absolute path, so a short relative name can fail here; a path of exactly the
    // limit passes.
    if (r.path.size() > kMaxStoredPathLength) {
        r.error = shown + ": the full path is longer than " +
                  std::to_string(kMaxStoredPathLength) +
                  " characters, more than tavrik.cfg can keep";
        return r;
    }
    // Links are followed: a link to a regular file passes, and one that leads nowhere is reported
    // as no such file.
    fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) {
        r.error = shown + ": no such file";
        return r;
    }
    if (!fs::is_regular_file(st)) {
        r.error = shown + ": not a file";
        return r;
    }
    // Looked at only: the command reads the file once itself.
    if (!readable_file(p.string())) {
        r.error = shown + ": cannot be read";
        return r;
    }
    return r;
}

} // namespace tavrik::cli
