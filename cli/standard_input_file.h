// write - and verify -: standard input read once into a file of its own,
// which File > Open then opens as any other; removed at the end of the run.
#pragma once

#include <filesystem>
#include <istream>
#include <string>

namespace tavrik::cli {

// The name the summaries and messages give the file.
inline constexpr const char* kStandardInputName = "standard input";

class StandardInputFile {
public:
    StandardInputFile() = default;
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;
    ~StandardInputFile();

    // The file holding what `in` gave, read on the first call (later calls
    // of the run give the same file); empty with `error` set when it could
    // not be kept. `binary`: named as a raw binary image.
    std::string path(std::istream& in, bool binary, std::string& error);

private:
    std::filesystem::path folder_;
    std::string path_;
};

} // namespace tavrik::cli
