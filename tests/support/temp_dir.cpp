#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace tavrik::test {

namespace {

// The folder of one test program's test folders, removed when the program
// ends. A file dialog watches the folder a start folder is in, and a watch
// costs the kernel a walk over every name it has seen in that folder: the
// system's temporary folder has tens of thousands (every compiler run
// leaves some), this one only the test folders of one program.
class ProgramFolder {
public:
    ProgramFolder()
        : owner_(::getpid()),
          path_(std::filesystem::temp_directory_path() / ("tavrik-tests-" + std::to_string(owner_)))
    {
        std::filesystem::create_directories(path_);
    }
    ~ProgramFolder()
    {
        std::error_code ec;
        if (::getpid() == owner_)
            std::filesystem::remove_all(path_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    pid_t owner_;
    std::filesystem::path path_;
};

const std::filesystem::path& program_folder()
{
    static const ProgramFolder folder;
    return folder.path();
}

} // namespace

TempDir::TempDir()
{
    namespace fs = std::filesystem;
    previous_ = fs::current_path();
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        auto p = program_folder() / ("tavrik-test-" + std::to_string(rd()));
        if (fs::create_directory(p)) {
            path_ = p;
            break;
        }
    }
    if (path_.empty())
        throw std::runtime_error("cannot create a temporary folder");
    fs::current_path(path_);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Leave the folder first, because Windows refuses to remove a current directory.
    std::filesystem::current_path(previous_, ec);
    // Files made read-only by a test must not stop the clean-up.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path& p)
{
    // Binary mode keeps line ends as stored; a missing file reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<unsigned char> read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::filesystem::path source_dir()
{
    if (const char* d = std::getenv("TAVRIK_SOURCE_DIR"))
        return d;
    // The three steps up strip temp_dir.cpp, support and tests.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

} // namespace tavrik::test
