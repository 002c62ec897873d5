// What tavrik-cli brings for the shell: its man page and its bash completion,
// both naming every option and command --help names, and the completion
// offering what a user would type next.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "cli_fixture.h"

using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;

// The long options and the commands that --help names.
struct HelpNames {
    std::set<std::string> options;
    std::set<std::string> commands;
};

HelpNames help_names()
{
    TempDir dir;
    const CliRun help = run_cli(dir.path(), {"--help"});
    HelpNames names;
    const std::regex option(R"(--([a-z][a-z-]*))");
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it)
        names.options.insert((*it)[1]);
    std::istringstream in(help.out.substr(help.out.find("Commands:"),
                                          help.out.find("Options:") - help.out.find("Commands:")));
    std::string line;
    const std::regex command(R"(^  ([a-z][a-z-]*)\b)");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, command))
            names.commands.insert(m[1]);
    return names;
}

// `word` stands in `text` between blanks or line ends.
bool names_word(const std::string& text, const std::string& word)
{
    return std::regex_search(text, std::regex("(^|\\s)" + word + "(\\s|$)"));
}

fs::path completion_file() { return source_dir() / "data" / "bash-completion" / "tavrik-cli"; }

// The words the completion offers for the command line `words` (the last
// one is being completed), run in `folder`.
std::vector<std::string> complete(const fs::path& folder, const std::vector<std::string>& words)
{
    std::string script = "source '" + completion_file().string() + "'; COMP_WORDS=(";
    for (const auto& w : words)
        script += "'" + w + "' ";
    script += "); COMP_CWORD=" + std::to_string(words.size() - 1) +
              "; _tavrik_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const CliRun r = run_program("/bin/bash", folder, {"-c", script});
    std::vector<std::string> offered;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            offered.push_back(line);
    return offered;
}

} // namespace

TEST(CliShell, TheManPageAndTheCompletionNameEveryOptionAndCommand)
{
    const HelpNames names = help_names();
    ASSERT_GT(names.options.size(), 10u);
    ASSERT_GT(names.commands.size(), 10u);
    const std::string man = read_file(source_dir() / "data" / "man" / "tavrik-cli.1");
    const std::string completion = read_file(completion_file());
    for (const auto& o : names.options) {
        const std::string in_man = "\\-\\-" + std::regex_replace(o, std::regex("-"), "\\-");
        EXPECT_NE(man.find(in_man), std::string::npos) << "--" << o << " not in the man page";
        EXPECT_TRUE(names_word(completion, "--" + o)) << "--" << o << " not in the completion";
    }
    // The one-letter forms too (-y, -h, ...): each one the man page names is in --help.
    TempDir dir;
    const std::string help = run_cli(dir.path(), {"--help"}).out;
    const std::regex short_option(R"(\\-([a-zA-Z])\b)");
    int short_options = 0;
    for (std::sregex_iterator it(man.begin(), man.end(), short_option), end; it != end; ++it, ++short_options)
        EXPECT_TRUE(std::regex_search(help, std::regex("(^|\\s)-" + (*it)[1].str() + "(,|\\s)")))
            << "-" << (*it)[1] << " of the man page not in --help";
    EXPECT_GE(short_options, 5);
    for (const auto& c : names.commands) {
        const std::regex entry("(^|\n)\\.B[IR]? " + std::regex_replace(c, std::regex("-"), "\\\\-") + "\\b");
        EXPECT_TRUE(std::regex_search(man, entry)) << c << " not in the man page";
        EXPECT_TRUE(names_word(completion, c)) << c << " not in the completion";
    }
}

TEST(CliShell, TheManPagesFormatWithoutWarnings)
{
    if (!fs::exists("/usr/bin/groff"))
        GTEST_SKIP() << "groff is not installed";
    TempDir dir;
    for (const char* page : {"tavrik-cli.1", "tavrik.1", "sondel.1"}) {
        SCOPED_TRACE(page);
        const CliRun r = run_program("/usr/bin/groff", dir.path(),
                                     {"-man", "-Tutf8", "-ww", "-z",
                                      (source_dir() / "data" / "man" / page).string()});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
}

struct CompletionCase {
    std::vector<std::string> words;
    std::vector<std::string> offered;
};

TEST(CliShell, TheCompletionOffersWhatComesNext)
{
    CliFolder f;
    const CompletionCase cases[] = {
        {{"tavrik-cli", "--po"}, {"--port"}},
        {{"tavrik-cli", "--port", "COM"},
         {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}},
        {{"tavrik-cli", "--speed", ""}, {"0", "1", "2", "3"}},
        // The lines ATmega32/32A and ATmega328P/clone offer their first parts.
        {{"tavrik-cli", "--device", "ATmega32"},
         {"ATmega32", "ATmega324P", "ATmega328", "ATmega328P", "ATmega328PB", "ATmega32U4"}},
        // avrdude's short names too, for --device (the bench's --sim-part takes full names).
        {{"tavrik-cli", "--device", "m32"}, {"m32", "m324p", "m328", "m328p", "m328pb", "m32u4"}},
        {{"tavrik-cli", "--device", "t8"}, {"t84", "t85"}},
        {{"tavrik-cli", "--device", "231"}, {"2313"}},
        {{"tavrik-cli", "--sim-part", "m8"}, {}},
        {{"tavrik-cli", "--sim-fault", "s"}, {"slow-write"}},
        {{"tavrik-cli", "--sim-fault", "miso-"}, {"miso-flip", "miso-high", "miso-low"}},
        {{"tavrik-cli", "--progress", ""}, {"json", "text"}},
        {{"tavrik-cli", "--sim", "ve"}, {"verify"}},
        {{"tavrik-cli", "--device", "ATmega8", "b"}, {"bulk-erase"}},
        // The raw binary beside the HEX file is a programmable file too.
        {{"tavrik-cli", "--eep", "write", "blink."}, {"blink.bin", "blink.eep", "blink.hex"}},
        {{"tavrik-cli", "--format", ""}, {"binary"}},
        {{"tavrik-cli", "rcen", "o"}, {"off", "on"}},
        // Several commands in one run: after a command and what it takes, the next one.
        {{"tavrik-cli", "check", "w"}, {"write"}},
        {{"tavrik-cli", "write", "blink.hex", "ve"}, {"verify"}},
        {{"tavrik-cli", "erase", "write", "blink.h"}, {"blink.hex"}},
        {{"tavrik-cli", "write", "blink.hex", "fuses", "l"}, {"lfuse=", "lock", "lock="}},
        {{"tavrik-cli", "write", "-", "blink."}, {}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& w : c.words)
            line += w + " ";
        SCOPED_TRACE(line);
        auto offered = complete(f.path(), c.words);
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, c.offered);
    }
}

TEST(CliShell, PartNamesFromTheDeviceListAreNeverExpandedByTheShell)
{
    CliFolder f;
    write_file(f.file("odd.ini"), "AT$(touch${IFS}ran)\t1E9307\t8192\t32\t0\t1\tP:5\t512\n"
                                  "ATmega8\t1E9307\t8192\t32\t0\t1\tP:5\t512\n");
    const auto offered = complete(f.path(), {"tavrik-cli", "--device-list", "odd.ini", "--device", "AT"});
    EXPECT_EQ(offered, (std::vector<std::string>{"AT$(touch${IFS}ran)", "ATmega8"}));
    EXPECT_FALSE(fs::exists(f.file("ran")));
}
