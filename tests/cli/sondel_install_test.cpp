// Sondel as `cmake --install` lays it out: the program, its launcher, its
// desktop entry (checked by desktop-file-validate) and its icon in every
// size; the launcher starts it in the user's data folder, with the help
// page installed beside Tavrik's device list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "build_settings.h"
#include "cli_fixture.h"

#ifdef TAVRIK_SONDEL_PATH

using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;

TEST(InstalledSondel, ProgramLauncherDesktopEntryAndIcons)
{
    TempDir prefix;
    CliRun install = run_program(TAVRIK_CMAKE_COMMAND, prefix.path(),
                                 {"--install", TAVRIK_BUILD_DIR, "--prefix", prefix.path().string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    const fs::path bin = prefix.path() / "bin";
    const fs::path share = prefix.path() / "share";
    for (const fs::path& program : {bin / "sondel", bin / "sondel-start"}) {
        ASSERT_TRUE(fs::exists(program)) << program;
        EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none) << program;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::exists(share / "icons" / "hicolor" / square / "apps" / "sondel.png")) << square;
    }
    const fs::path entry = share / "applications" / "sondel.desktop";
    ASSERT_TRUE(fs::exists(entry));
    const std::string text = read_file(entry);
    EXPECT_TRUE(holds(text, "\nExec=sondel-start\n"));
    EXPECT_TRUE(holds(text, "\nIcon=sondel\n"));
#ifdef TAVRIK_DESKTOP_FILE_VALIDATE
    CliRun valid = run_program(TAVRIK_DESKTOP_FILE_VALIDATE, prefix.path(), {entry.string()});
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    EXPECT_EQ(valid.out + valid.err, "");
#endif

    // The launcher makes the data folder, the program's start folder, and
    // passes its arguments on (--version answers without a display).
    TempDir home;
    CliRun started = run_program("/usr/bin/env", home.path(),
                                 {"XDG_DATA_HOME=" + home.path().string(), (bin / "sondel-start").string(),
                                  "--version"});
    EXPECT_EQ(started.status, 0) << started.err;
    EXPECT_EQ(started.out, "sondel " TAVRIK_VERSION "\n");
    EXPECT_TRUE(fs::is_directory(home.path() / "sondel"));
    // The installed help page is put there, for Look for new versions.
    const fs::path help = home.path() / "sondel" / "tavrik-hlp.htm";
    ASSERT_TRUE(fs::exists(help));
    EXPECT_EQ(read_file(help), read_file(share / "tavrik" / "installed" / "tavrik-hlp.htm"));
}

} // namespace

#endif
