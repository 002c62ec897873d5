// A fresh folder per test (in a folder of the test program's own), made the
// current directory for the test's duration and removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavrik::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

std::string read_file(const std::filesystem::path& p);
std::vector<unsigned char> read_bytes(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);
// The project's source folder (for shipped data such as tavrik.ini).
std::filesystem::path source_dir();

} // namespace tavrik::test
