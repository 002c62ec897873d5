// The window's launcher as `cmake --install` lays it out, in the case where
// the user's start folder and the installed data meet: installed with
// --prefix ~/.local, started with the data folder ~/.local/share. The start
// folder is the user's own, seeded with the device list once; installing
// again leaves an edited list as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "build_settings.h"
#include "cli_fixture.h"

#ifdef TAVRIK_GUI_PATH

using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;

CliRun install_into(const fs::path& prefix)
{
    return run_program(TAVRIK_CMAKE_COMMAND, prefix, {"--install", TAVRIK_BUILD_DIR, "--prefix", prefix.string()});
}

// tavrik-start --version with `data_home` as the user's data folder.
CliRun start_launcher(const fs::path& prefix, const fs::path& data_home)
{
    return run_program("/usr/bin/env", prefix,
                       {"XDG_DATA_HOME=" + data_home.string(), (prefix / "bin" / "tavrik-start").string(),
                        "--version"});
}

TEST(InstalledLauncher, SeedsTheUsersStartFolderOnceAndInstallingAgainKeepsAnEditedList)
{
    TempDir local;  // stands for ~/.local
    const fs::path data_home = local.path() / "share";
    const fs::path folder = data_home / "tavrik";
    const fs::path installed = folder / "installed";
    CliRun install = install_into(local.path());
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    ASSERT_TRUE(fs::exists(installed / "tavrik.ini"));
    EXPECT_FALSE(fs::exists(folder / "tavrik.ini"));  // the install writes nothing of the user's

    CliRun first = start_launcher(local.path(), data_home);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "tavrik " TAVRIK_VERSION "\n");
    EXPECT_EQ(read_file(folder / "tavrik.ini"), read_file(source_dir() / "data" / "tavrik.ini"));
    EXPECT_EQ(read_file(folder / "tavrik-hlp.htm"), read_file(installed / "tavrik-hlp.htm"));

    // The user edits the list and the help page goes stale; then installs again.
    const std::string edited = read_file(folder / "tavrik.ini") + "ATmine\t\t1E9399\t8192\t32\t0\t1\tP:5\t512\n";
    write_file(folder / "tavrik.ini", edited);
    write_file(folder / "tavrik-hlp.htm", "an older help page\n");
    ASSERT_EQ(install_into(local.path()).status, 0);
    EXPECT_EQ(read_file(folder / "tavrik.ini"), edited);
    EXPECT_EQ(read_file(installed / "tavrik.ini"), read_file(source_dir() / "data" / "tavrik.ini"));

    CliRun again = start_launcher(local.path(), data_home);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_file(folder / "tavrik.ini"), edited);
    EXPECT_EQ(read_file(folder / "tavrik-hlp.htm"), read_file(installed / "tavrik-hlp.htm"));
}

} // namespace

#endif
