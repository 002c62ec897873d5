// Input of any size costs bounded memory and gives one answer: a device list
// far beyond the dozens of lines one has is refused with a message before
// anything is done, and a verify that --yes lets pass shows the first few of
// its mismatches and counts the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"

using namespace tavrik::test;

TEST(CliBoundedInput, ADeviceListFarTooLargeIsRefusedAndNothingIsDone)
{
    std::string many_lines;
    while (many_lines.size() <= 1536 * 1024)
        many_lines += "; a comment line that makes the list long\r\n";
    struct Case {
        const char* what;
        std::string tail;  // appended to the shipped list
        std::string said;
    } cases[] = {
        {"a line beyond 64 KB", ";" + std::string(70000, 'x') + "\r\n", " is longer than 64 KB: the file is no device list and is not used."},
        {"more than 1 MB", many_lines, "tavrik.ini is larger than 1 MB: a device list has dozens of lines, the file is not used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliFolder f;
        ASSERT_EQ(f.sim({"read"}).status, 0);
        const auto dump = read_file(f.file("Readback.txt"));
        const std::string list = read_file(f.file("tavrik.ini"));
        write_file(f.file("tavrik.ini"), list + c.tail);
        const std::string line = "tavrik.ini line " + std::to_string(count_lines_with(list, "") + 1);
        for (const std::vector<std::string>& args : {std::vector<std::string>{"read"}, {"--yes", "write", "blink.hex"}}) {
            SCOPED_TRACE(args.back());
            const CliRun r = f.sim(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(holds(r.err, c.tail.size() < 100000 ? line + c.said : c.said));
            EXPECT_TRUE(holds(r.err, "Open Error 'tavrik.ini !'"));
            EXPECT_EQ(r.err.find("connecting"), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(read_file(f.file("Readback.txt")), dump);
        EXPECT_EQ(bytes_of(f.chip_file("flash.bin")), std::vector<uint8_t>(kMega8FlashBytes, 0xFF));
    }
}

TEST(CliBoundedInput, AVerifyLetPassShowsItsFirstMismatchesAndCountsTheRest)
{
    CliFolder f;
    const CliRun r = f.sim({"--yes", "verify", "blink.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(count_lines_with(r.err, "Verify failed at Adr:"), 10) << r.err.substr(0, 3000);
    EXPECT_TRUE(holds(r.err, "(further mismatches are answered OK (--yes) without being shown)"));
    EXPECT_TRUE(holds(r.err, "the chip differs from the file at"));
}
