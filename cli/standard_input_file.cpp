/*
 * Gives standard input a file path. path() makes a new folder, reads the stream to its end, writes
 * the copy there and remembers its name for later calls. After a failure path_ stays empty, but
 * folder_ may already be set; the destructor removes it either way.
 */
#include "cli/standard_input_file.h"

#include <iterator>
#include <random>
#include <system_error>

#include "platform/text_file.h"

namespace tavrik::cli {

namespace fs = std::filesystem;

StandardInputFile::~StandardInputFile()
{
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!folder_.empty())
        fs::remove_all(folder_, ec);
}

std::string StandardInputFile::path(std::istream& in, bool binary, std::string& error)
{
    if (!path_.empty())
        return path_;
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        error = "standard input: no folder for temporary files (" + ec.message() + ")";
        return {};
    }
    // A folder of its own, so that no other program's file is taken over.
    std::random_device random;
    for (int tries = 0; tries < 100 && folder_.empty(); ++tries) {
        const fs::path folder = temp / ("tavrik-cli-" + std::to_string(random()));
        // False for a name that already exists, so the loop tries another number.
        if (fs::create_directory(folder, ec))
            folder_ = folder;
    }
    if (folder_.empty()) {
        error = "standard input: no temporary folder could be made in " + temp.string();
        return {};
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = "standard input could not be read";
        return {};
    }
    if (text.empty()) {
        error = "standard input is empty: nothing to write or verify";
        return {};
    }
    const fs::path file = folder_ / (binary ? "stdin.bin" : "stdin.hex");
    // Created new in the new folder, never through a link.
    TextFile copy;
    const bool written = copy.open(file.string(), TextFile::Mode::Fresh) && copy.write_bytes(text);
    // close() stands first so that it runs even when opening or writing failed.
    if (!copy.close() || !written) {
        error = "standard input could not be kept in " + file.string() + " (disk full?)";
        return {};
    }
    // Set only once the copy is complete, so a later call cannot return a partial file.
    path_ = file.string();
    return path_;
}

} // namespace tavrik::cli
