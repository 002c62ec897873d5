// The project's page as tavrik.ini names it, and help pages opened at a
// section through a file: URL.
#include <gtest/gtest.h>

#include <string>

#include "avr/device_list_parser.h"
#include "platform/file_url.h"
#include "platform/project_page.h"
#include "support/temp_dir.h"

using namespace tavrik;

TEST(ProjectPageLine, TheFirstLineAtTheStartOfALineNamesThePage)
{
    const std::string at_most_98 = "ProjectPage=https://a.test/" + std::string(98 - 27, 'x');
    struct Case {
        std::string text;
        std::string address;
        bool too_long;
    } cases[] = {
        {"; comment\nATmega8\t1E9307\t8k\t32\t0\t1\tP:5\t512\n", "", false},
        {"ProjectPage=https://a.test/tavrik\n", "https://a.test/tavrik", false},
        // Blanks around the address and a CR LF line end are dropped.
        {"; list\r\nProjectPage= \thttps://a.test/x \t\r\nAT...\r\n", "https://a.test/x", false},
        // A last line without its line break still counts.
        {"ProjectPage=https://a.test/last", "https://a.test/last", false},
        {"ProjectPage=https://a.test/1\nProjectPage=https://a.test/2\n", "https://a.test/1", false},
        // Only at the start of a line and in this spelling.
        {" ProjectPage=https://a.test/\n;ProjectPage=https://a.test/\nprojectpage=https://a.test/\n", "", false},
        {"ProjectPage=\n", "", false},
        {at_most_98 + "\n", at_most_98.substr(12), false},
        {at_most_98 + "y\n", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ProjectPageSetting s = project_page_in(c.text);
        EXPECT_EQ(s.address, c.address);
        EXPECT_EQ(s.too_long, c.too_long);
    }
}

TEST(ProjectPageLine, IsNoDeviceToTheListsReader)
{
    const std::string devices = "ATmega8\t1E9307\t8k\t32\t0\t1\tP:5\t512\nATtiny13\t1E9007\t1k\t16\t0\t1\tP:4\t64\n";
    const ListedDevices without = parse_device_list(devices);
    const ListedDevices with = parse_device_list("ProjectPage=https://a.test/AT\tx\n" + devices);
    ASSERT_EQ(without.entries.size(), 2u);
    ASSERT_EQ(with.entries.size(), 2u);
    EXPECT_TRUE(with.problems.empty());
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(with.entries[i].name, without.entries[i].name);
        EXPECT_EQ(with.entries[i].flash_bytes, without.entries[i].flash_bytes);
    }
}

TEST(ProjectPageLine, NamedPageOrderAndProblems)
{
    test::TempDir dir;
    test::write_file(dir.file("tavrik.ini"), "ProjectPage=https://a.test/own\n");
    test::write_file(dir.file("long.ini"), "ProjectPage=https://a.test/" + std::string(80, 'x') + "\n");
    test::write_file(dir.file("none.ini"), "; no page\n");
    struct Case {
        std::string list;
        std::string built;
        std::string page;
        bool problem;
    } cases[] = {
        {"tavrik.ini", "https://built.test/", "https://a.test/own", false},
        {"none.ini", "https://built.test/", "https://built.test/", false},
        {"none.ini", "", "", false},
        {"missing.ini", "", "", false},
        {"long.ini", "https://built.test/", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list + " " + c.built);
        std::string problem;
        EXPECT_EQ(named_project_page(c.list, c.built, problem), c.page);
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
    }
    std::string problem;
    named_project_page("long.ini", "", problem);
    EXPECT_EQ(problem, "The line ProjectPage= of long.ini is longer than 98 characters, which no line of "
                       "the list may be: the page is not opened.");
}

TEST(FileUrl, APathAndItsSectionAndTheWayBack)
{
    struct Case {
        std::string path;
        std::string url;
        bool backslashes;
    } cases[] = {
        {"/home/me/tavrik-hlp.htm", "file:///home/me/tavrik-hlp.htm#new-versions", false},
        {"/home/me/my files/100%#x.htm", "file:///home/me/my%20files/100%25%23x.htm#new-versions", false},
        {"C:\\Program Files\\Tavrik\\tavrik-hlp.htm", "file:///C:/Program%20Files/Tavrik/tavrik-hlp.htm#new-versions",
         true},
        {"Z:\\tmp\\\xC4nderung\\t.htm", "file:///Z:/tmp/%C4nderung/t.htm#new-versions", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file_url(c.path, "new-versions"), c.url);
        EXPECT_EQ(file_of_url(c.url, c.backslashes), c.path);
    }
    EXPECT_EQ(file_url("/a/b.htm", ""), "file:///a/b.htm");
    EXPECT_EQ(file_of_url("https://a.test/x.htm#y", true), std::nullopt);
    EXPECT_EQ(file_of_url("file:///a/b%2", false), std::nullopt);
    EXPECT_EQ(file_of_url("file:///a/b%zz", false), std::nullopt);
}
