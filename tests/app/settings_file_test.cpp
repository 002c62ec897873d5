/*
 * Checks the settings file byte by byte: what the start-up reading takes from it, what each later
 * command writes, and what stays untouched. The port name sits at offsets 0 to 3, the speed digit
 * at 6, the manual selection at 7, the file mark from 27 and the stored path from 30. The fixture
 * tests call the settings functions directly on one shared state and one file on disk, so within a
 * test each call builds on the bytes left by the one before. The last test goes through the window
 * instead and starts a second state over the same folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "support/headless_ui.h"
#include "platform/os.h"
#include "support/bench_app.h"
#include "support/folder_app.h"
#include "support/temp_dir.h"
#include "tavrik/app/app_state.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/app/settings_file.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using namespace std::string_literals;

namespace {

// The three situations that decide the default port and speed. They differ only in two state
// flags, and NtWithoutDriver is the one with both off.
enum class Family { Win9x, NtWithDriver, NtWithoutDriver };

// The programmer's state over a fresh start directory.
class SettingsFile : public ::testing::Test, protected test::FolderApp {
protected:

    // Assigns both flags on each call, so a test can change the family without the previous one
    // showing through.
    void on(Family f)
    {
        s.DirectPortAccess = f == Family::Win9x;
        s.PortDriverLoaded = f == Family::NtWithDriver;
    }

    std::filesystem::path cfg() const { return dir.file(kSettingsFile); }
    std::string bytes() const { return test::read_file(cfg()); }
    void write(const std::string& content) { test::write_file(cfg(), content); }
    void make_read_only()
    {
        // Without further options this call replaces the whole permission set, which is what takes
        // the write permission away.
        std::filesystem::permissions(cfg(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    }

    // The Speed items that carry a check mark, as SpeedLevel values.
    std::vector<int> checked_speeds() const
    {
        std::vector<int> levels;
        for (int level = 0; level < 4; ++level)
            if (s.MainWindow->menu_checked(kSpeedItems[level]))
                levels.push_back(level);
        return levels;
    }

    // The bytes that the File Open command leaves from offset 27 on.
    static std::string file_fields(const std::string& path)
    {
        // Offsets 27 and 28 hold a line break, 29 the mark '1', 30 and 31 a line break, and the
        // path starts at 32. The zero byte ends the path; the 20 blanks follow it.
        return std::string("\r\n1\r\n") + path + std::string(1, '\0') + std::string(20, ' ');
    }

    // A reference, so assigning a new AppState to it resets the fixture's state itself.
    AppState& s = state;
};

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

} // namespace

TEST_F(SettingsFile, AMissingFileIsCreatedWithTheDefaultPortOfTheFamily)
{
    struct Case {
        Family family;
        const char* port;
        int speed;
    };
    const Case cases[] = {
        {Family::Win9x, "0378", 2},
        {Family::NtWithDriver, "0378", 3},
        {Family::NtWithoutDriver, "COM2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port + std::to_string(c.speed));
        std::filesystem::remove(cfg());
        // The reset also drops the platform, the window and the start directory, so they have to
        // be set again before the start-up reading. MainWindow is a plain pointer into `window`
        // and must be taken after the new window exists.
        s = AppState{};
        s.platform = &platform;
        s.window = std::make_unique<DialogModel>(main_window_resource());
        s.MainWindow = s.window.get();
        s.StartDirectory = dir.str();
        on(c.family);
        settings_read_at_startup(s);
        EXPECT_EQ(s.PortName, c.port);
        EXPECT_EQ(bytes(), c.port);  // the default speed is not written
        EXPECT_EQ(s.SpeedLevel, c.speed);
        EXPECT_EQ(checked_speeds(), std::vector<int>{c.speed});
    }
}

TEST_F(SettingsFile, AnExistingFileGivesPortAndSpeed)
{
    struct Case {
        const char* what;
        Family family;
        std::string before;
        std::string port;
        std::string after;
        int speed;
    };
    const std::string tail = "\x01" + zeros(19) + file_fields("C:\\x\\a.hex");
    // The literals are split after \0 because a digit right behind it would be read as part of the
    // octal escape. The digit at offset 6 gives the speed: '1' gives 1, while 'x' or a file too
    // short to have one gives the family's default. The name ends early at a line break or zero
    // byte, so "03\r\n" gives "03".
    const Case cases[] = {
        {"a parallel port", Family::Win9x, "0278\0\0" "0"s + tail, "0278", "0278\0\0" "0"s + tail, 0},
        {"only COM ports without the driver", Family::NtWithoutDriver, "0378\0\0" "1"s + tail, "COM2",
         "COM2\0\0" "1"s + tail, 1},
        {"COM9 begins with C", Family::NtWithoutDriver, "COM9\0\0" "3"s, "COM9", "COM9\0\0" "3"s, 3},
        {"an invalid digit stays", Family::NtWithDriver, "03BC\0\0x"s, "03BC", "03BC\0\0x"s, 3},
        {"an empty file stays empty", Family::Win9x, "", "", "", 2},
        {"zeros read as no name", Family::Win9x, zeros(8), "", zeros(8), 2},
        {"a name ended early", Family::Win9x, "03\r\n\0\0" "1"s, "03", "03\r\n\0\0" "1"s, 1},
        {"a file of one character", Family::NtWithoutDriver, "C", "C", "C", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.before);
        // The state is kept from case to case; without this the port of the previous case could
        // pass for one read from the file.
        s.PortName.clear();
        on(c.family);
        settings_read_at_startup(s);
        EXPECT_EQ(s.PortName, c.port);
        EXPECT_EQ(bytes(), c.after);
        EXPECT_EQ(s.SpeedLevel, c.speed);
        EXPECT_EQ(checked_speeds(), std::vector<int>{c.speed});
        EXPECT_FALSE(s.IgnoreDeviceCode);  // the stored manual selection is not applied
    }
}

TEST_F(SettingsFile, AChosenSpeedIsStoredAtOnceAndCheckedAtTheNextStart)
{
    on(Family::NtWithDriver);
    settings_read_at_startup(s);
    ASSERT_EQ(bytes(), "0378");
    // The default for this family is 3, so 0 is a real change. Storing it at offset 6 of a
    // four-byte file fills offsets 4 and 5 with zeros.
    s.SpeedLevel = 0;
    test::TempDir elsewhere;  // a file dialog may have moved the current directory
    settings_store_speed(s);
    EXPECT_EQ(bytes(), "0378\0\0" "0"s);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file(kSettingsFile)));

    AppState next;
    next.platform = &platform;
    next.window = std::make_unique<DialogModel>(main_window_resource());
    next.MainWindow = next.window.get();
    next.PortDriverLoaded = true;
    // The second state has no StartDirectory set, so the current directory must be the start
    // folder again before it reads.
    std::filesystem::current_path(dir.path());
    settings_read_at_startup(next);
    EXPECT_EQ(next.SpeedLevel, 0);
    EXPECT_TRUE(next.MainWindow->menu_checked(id::kSpeedVeryLow));
    EXPECT_FALSE(next.MainWindow->menu_checked(id::kSpeedHigh));
}

TEST_F(SettingsFile, FileOpenLaysOutTheFieldsFromOffset27)
{
    on(Family::Win9x);
    settings_read_at_startup(s);
    s.CurrentFilePath = "C:\\x\\a.hex";
    // The path and the mark are written by separate calls: this one starts at offset 30, and the
    // next puts the line break and '1' at 27 to 29. The 23 zeros expected below fill the gap from
    // 4 to 26.
    ASSERT_EQ(settings_store_current_path(s), 0);
    ASSERT_TRUE(settings_mark_file_selected(s));
    EXPECT_EQ(bytes(), "0378" + zeros(23) + file_fields("C:\\x\\a.hex"));

    s.CurrentFilePath.clear();
    int selected = 0;
    ASSERT_TRUE(settings_read_stored_file(s, selected));
    EXPECT_EQ(s.CurrentFilePath, "C:\\x\\a.hex");
    // The mark comes back as the character in the file, so it is '1' and not the number 1.
    EXPECT_EQ(selected, '1');

    // Declining changes the one byte at offset 29 and keeps the path, which can still be read
    // afterwards.
    settings_decline_stored_file(s);
    EXPECT_EQ(bytes(), "0378" + zeros(23) + "\r\n0\r\nC:\\x\\a.hex" + zeros(1) + std::string(20, ' '));
    ASSERT_TRUE(settings_read_stored_file(s, selected));
    EXPECT_EQ(selected, '0');
    EXPECT_EQ(s.CurrentFilePath, "C:\\x\\a.hex");

    // The command line stores the path alone; the line break before it stays.
    s.CurrentFilePath = "b.eep";
    ASSERT_EQ(settings_store_command_line_path(s), 0);
    // The five blanks at the end are the rest of the longer path's padding.
    EXPECT_EQ(bytes().substr(27), "\r\n0\r\nb.eep" + zeros(1) + std::string(25, ' '));
    ASSERT_TRUE(settings_read_stored_file(s, selected));
    EXPECT_EQ(s.CurrentFilePath, "b.eep");
}

TEST_F(SettingsFile, PathsNeverReachTheReservedRegion)
{
    std::string reserved;
    // Holds every byte value once, so a write that strays into the region or a translation of line
    // ends shows up in the comparison.
    for (int i = 0; i < 256; ++i)
        reserved.push_back(static_cast<char>(i));  // CR, LF, 0x1A and 0xFF among them
    // The region starts at 4 + 2 + 1 + 296 = 303. A path of 250 characters just fits in front of
    // it: 30 + 2 + 250 + 1 + 20 = 303.
    const std::string start = "COM1" + zeros(2) + "2" + zeros(296) + reserved;
    ASSERT_EQ(start.size(), 303u + 256u);

    const std::string longest(kMaxStoredPathLength, 'p');
    struct Case {
        const char* what;
        std::string path;
        bool stored;
    };
    const Case cases[] = {
        {"the longest path", longest, true},
        {"one character more", longest + "q", false},
        {"line feeds take two bytes", std::string(248, 'p') + "\n\n", false},
        {"a short path after a long one", "C:\\a.hex", true},
    };
    write(start);
    // Carried through all the cases, because a write replaces only its own field. The short path
    // takes 2 + 8 + 1 + 20 = 31 bytes, so the long path's characters from offset 61 on remain.
    std::string expected = start;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.CurrentFilePath = c.path;
        s.ErrorText.clear();
        EXPECT_EQ(settings_store_current_path(s), c.stored ? 0 : 1);
        if (c.stored) {
            std::string field = "\r\n" + c.path + zeros(1) + std::string(20, ' ');
            expected.replace(30, field.size(), field);
        } else {
            EXPECT_EQ(s.ErrorText, "Path too long to keep in 'tavrik.cfg' (at most 250 characters)!");
        }
        // The command line's store keeps the same limit, and with the same path it leaves the same
        // bytes.
        EXPECT_EQ(settings_store_command_line_path(s), c.stored ? 0 : 1);
        EXPECT_EQ(bytes(), expected);
        EXPECT_EQ(bytes().substr(303), reserved);
    }

    // The longest path comes back whole at the next start.
    s.CurrentFilePath = longest;
    ASSERT_EQ(settings_store_current_path(s), 0);
    s.CurrentFilePath.clear();
    int selected = 0;
    ASSERT_TRUE(settings_read_stored_file(s, selected));
    EXPECT_EQ(s.CurrentFilePath, longest);
    EXPECT_EQ(bytes().substr(303), reserved);
}

TEST_F(SettingsFile, TheExitStoresPortAndManualSelectionOnly)
{
    // The bytes at 4 and 5, the digit at 6 and the run of z from 8 on are there to show that the
    // exit leaves them alone. The literal is split before "1" because a hex escape would take in
    // that digit.
    const std::string before = "0378\x07\x08" "1\x01" + std::string(30, 'z');
    write(before);
    s.PortName = "COM3";
    s.IgnoreDeviceCode = false;
    test::TempDir elsewhere;
    settings_write_at_exit(s);
    std::string expected = before;
    expected.replace(0, 4, "COM3");
    expected[7] = '\0';
    EXPECT_EQ(bytes(), expected);

    s.PortName = "";  // an empty name leaves the first bytes alone
    s.IgnoreDeviceCode = true;
    settings_write_at_exit(s);
    expected[7] = '\x01';
    EXPECT_EQ(bytes(), expected);

    // An empty file gets zeros up to the selection byte and no name.
    write("");
    s.IgnoreDeviceCode = false;
    settings_write_at_exit(s);
    EXPECT_EQ(bytes(), zeros(8));
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenIsNeverChangedNorCreated)
{
    on(Family::NtWithoutDriver);
    // Missing: every access after the start-up reading does nothing, and
    // only the ones that store a path say so.
    s.PortName = "COM4";
    s.SpeedLevel = 1;
    s.CurrentFilePath = "C:\\a.hex";
    settings_store_speed(s);
    EXPECT_FALSE(settings_mark_file_selected(s));
    EXPECT_EQ(settings_store_current_path(s), 1);
    EXPECT_EQ(s.ErrorText, "Open Error 'tavrik.cfg'!");
    s.ErrorText.clear();
    EXPECT_EQ(settings_store_command_line_path(s), 1);
    EXPECT_EQ(s.ErrorText, "Open Error 'tavrik.cfg'!");
    // Starts at 7 so that the 0 below proves the call sets the value even when it fails.
    int selected = 7;
    EXPECT_FALSE(settings_read_stored_file(s, selected));
    EXPECT_EQ(selected, 0);
    settings_decline_stored_file(s);
    settings_write_at_exit(s);
    EXPECT_FALSE(std::filesystem::exists(cfg()));

    // Read-only: its port and speed are used, nothing is written to it.
    const std::string before = "COM5\0\0" "1"s + zeros(20) + file_fields("C:\\b.hex");
    write(before);
    make_read_only();
    s.PortName.clear();
    settings_read_at_startup(s);
    EXPECT_EQ(s.PortName, "COM5");
    EXPECT_EQ(s.SpeedLevel, 1);
    EXPECT_EQ(checked_speeds(), std::vector<int>{1});
    s.PortName = "COM6";
    s.SpeedLevel = 3;
    settings_store_speed(s);
    EXPECT_FALSE(settings_mark_file_selected(s));
    EXPECT_EQ(settings_store_current_path(s), 1);
    EXPECT_EQ(settings_store_command_line_path(s), 1);
    settings_decline_stored_file(s);
    settings_write_at_exit(s);
    EXPECT_EQ(bytes(), before);
}

TEST_F(SettingsFile, UnusableFilesNeverStopTheStart)
{
    on(Family::Win9x);
    // A name that cannot become a file: defaults, nothing created.
    std::filesystem::create_symlink(dir.file("no-such-folder") / "x", cfg());
    settings_read_at_startup(s);
    EXPECT_EQ(s.PortName, "0378");
    EXPECT_EQ(s.SpeedLevel, 2);
    EXPECT_EQ(checked_speeds(), std::vector<int>{2});
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
    // Removes the link itself, which frees the name for the folder made next.
    std::filesystem::remove(cfg());

    // A folder in the file's place.
    std::filesystem::create_directory(cfg());
    s.PortName.clear();
    settings_read_at_startup(s);
    EXPECT_EQ(s.SpeedLevel, 2);
    EXPECT_TRUE(std::filesystem::is_directory(cfg()));
    settings_write_at_exit(s);
    std::filesystem::remove(cfg());

    // Binary content: whatever is read stays a short name, and the bytes
    // stay as they were apart from the name written back.
    std::string binary;
    // 37 is odd, so the values pass through all 256 bytes before they repeat, and 600 bytes reach
    // well beyond the path field.
    for (int i = 0; i < 600; ++i)
        binary.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    // Text-mode reading on Windows takes 0x1A as the end of the file; here it stands inside the
    // four bytes of the name.
    binary[2] = '\x1A';
    write(binary);
    s.PortName.clear();
    settings_read_at_startup(s);
    EXPECT_LE(s.PortName.size(), 4u);
    EXPECT_EQ(bytes(), binary);
    int selected = 0;
    EXPECT_TRUE(settings_read_stored_file(s, selected));
    EXPECT_LE(s.CurrentFilePath.size(), kMaxStoredPathLength);
    EXPECT_EQ(bytes(), binary);
}

// A whole run on the bench: what the user chose is there at the next start.
TEST(SettingsAcrossRuns, PortSpeedAndFileComeBackAtTheNextStart)
{
    test::BenchApp app;
    // The single line is the Intel HEX end record, so the file is valid but holds no data.
    test::write_file(app.dir.file("blink.hex"), ":00000001FF\n");
    ASSERT_TRUE(app.start());
    EXPECT_EQ(app.settings_bytes(), "0378");
    app.press(id::kSpeedVeryLow);
    app.press(id::kPort0278);
    app.ui.choose_file(app.dir.file("blink.hex").string());
    app.press(id::kFileOpen);
    app.press(id::kFileExit);
    ASSERT_TRUE(main_window_ended(app.state));
    end_program(app.state);
    const std::string path = app.dir.file("blink.hex").string();
    // The speed digit is followed by a zero at offset 7, as no manual selection was made, and the
    // 19 zeros reach up to the mark at 27.
    EXPECT_EQ(app.settings_bytes(),
              "0278\0\0" "0\0"s + std::string(19, '\0') + "\r\n1\r\n" + path + '\0' + std::string(20, ' '));

    AppState next;
    ASSERT_TRUE(process_start(next, app.platform));
    init_main_window(next, std::nullopt);
    EXPECT_EQ(next.PortName, "0278");
    // The name is read as a hexadecimal number: "0278" gives the base address 0x278.
    EXPECT_EQ(next.PortBase, 0x278);
    EXPECT_TRUE(next.window->menu_checked(id::kPort0278));
    EXPECT_EQ(next.SpeedLevel, 0);
    EXPECT_TRUE(next.window->menu_checked(id::kSpeedVeryLow));
    EXPECT_FALSE(next.window->menu_checked(id::kSpeedHigh));
    // The stored mark '1' makes the next start ask about the file. The question shows the bare
    // file name, while the state holds the full path.
    ASSERT_FALSE(app.boxes().empty());
    EXPECT_EQ(app.boxes().back().text, "Open 'blink.hex' ?");
    EXPECT_EQ(next.CurrentFilePath, path);
}
