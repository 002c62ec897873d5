// tavrik-cli as installed with `cmake --install`: run from a folder without
// tavrik.ini it uses the installed device list and says so once;
// --device-list names another.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;

class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        CliRun install = run_program(TAVRIK_CMAKE_COMMAND, prefix_.path(),
                                     {"--install", TAVRIK_BUILD_DIR, "--prefix",
                                      prefix_.path().string()});
        ASSERT_EQ(install.status, 0) << install.out << install.err;
        ASSERT_TRUE(fs::exists(program())) << install.out;
    }

    fs::path program() const { return prefix_.path() / "bin" / "tavrik-cli"; }
    fs::path installed_list() const
    {
        return prefix_.path() / "share" / "tavrik" / "installed" / "tavrik.ini";
    }
    CliRun run(const std::vector<std::string>& args) const
    {
        return run_program(program().c_str(), work_.path(), args);
    }

    TempDir prefix_;
    TempDir work_;  // an empty folder
};

} // namespace

TEST_F(InstalledTree, RunsFromAnEmptyFolderWithTheInstalledDeviceList)
{
    CliRun r = run({"--sim", "check"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ATmega8 or ATmega8A (1E 93 07)\n");
    // Normal, so said only with -v.
    EXPECT_EQ(count_lines_with(r.err, "no tavrik.ini in this folder"), 0) << r.err;
    CliRun verbose = run({"--sim", "-v", "check"});
    EXPECT_EQ(count_lines_with(verbose.err, "no tavrik.ini in this folder: using " +
                                                installed_list().lexically_normal().string()),
              1)
        << verbose.err;
    // The man pages and the bash completion come with it.
    EXPECT_TRUE(fs::exists(prefix_.path() / "share" / "man" / "man1" / "tavrik-cli.1"));
    EXPECT_TRUE(fs::exists(prefix_.path() / "share" / "bash-completion" / "completions" / "tavrik-cli"));
#ifdef TAVRIK_GUI_PATH
    EXPECT_TRUE(fs::exists(prefix_.path() / "share" / "man" / "man1" / "tavrik.1"));
    EXPECT_TRUE(fs::exists(prefix_.path() / "share" / "man" / "man1" / "sondel.1"));
#endif

    // The installed list is only read; the folder gets no list of its own.
    EXPECT_FALSE(fs::exists(work_.file("tavrik.ini")));

    // A folder with its own list uses it without a word.
    fs::copy_file(installed_list(), work_.file("tavrik.ini"));
    CliRun own = run({"--sim", "check"});
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.err.find("no tavrik.ini"), std::string::npos) << own.err;
}

TEST_F(InstalledTree, DeviceListNamesAnotherList)
{
    write_file(work_.file("mine.ini"), "ATmega8\t\t1E9307\t8192\t32\t0\t1\tP:5\t512\n");
    CliRun r = run({"--sim", "--device-list", "mine.ini", "--device", "ATmega8", "check"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("no tavrik.ini"), std::string::npos) << r.err;

    // The device box holds what that list holds.
    CliRun other = run({"--sim", "--device-list", "mine.ini", "--device", "ATmega16", "check"});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(holds(other.err, "it lists: ATmega8\n"));

    CliRun missing = run({"--sim", "--device-list", "nowhere.ini", "check"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "tavrik-cli: the device list nowhere.ini cannot be read\n");
}
