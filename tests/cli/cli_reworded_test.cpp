// tavrik-cli's exit status and its own notes come from what the command came
// to, not from the words it showed: the same commands, run on a console that
// shows every box and activity text in other words (each letter in the other
// case), end with the status and the notes of the plain console.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "backend/program_backend.h"
#include "cli/cli_options.h"
#include "cli/command_runner.h"
#include "cli/console_ui.h"
#include "cli_fixture.h"
#include "tavrik/resources/ids.h"

using namespace tavrik;
using namespace tavrik::cli;
using namespace tavrik::test;

namespace {

// Swaps only the ASCII letters, so "No Connection!" becomes "nO cONNECTION!"; digits, punctuation
// and line breaks stay, and with them the length and layout of the text. Code that looked for the
// usual words in a shown text would no longer find them.
std::string other_case(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

class RewordingConsole : public ConsoleUi {
public:
    using ConsoleUi::ConsoleUi;

    // Only the words change: the buttons and the owner go on as they came, and the answer is the
    // one ConsoleUi gives. A different outcome can therefore come only from something that depends
    // on the text.
    MsgAnswer message_box(const std::string& text, const std::string& caption, MsgButtons buttons,
                          const DialogModel* owner) override
    {
        return ConsoleUi::message_box(other_case(text), other_case(caption), buttons, owner);
    }
    void activity(const std::string& text) override { ConsoleUi::activity(other_case(text)); }
    void repaint(const DialogModel& dialog) override
    {
        if (!dialog.has_control(id::kActivityLine)) {
            ConsoleUi::repaint(dialog);
            return;
        }
        // The dialog belongs to the caller and is const, so the text is changed in a copy. The
        // program's own dialog keeps its words, and only what the console shows differs.
        DialogModel shown = dialog;
        shown.set_text(id::kActivityLine, other_case(dialog.text(id::kActivityLine)));
        ConsoleUi::repaint(shown);
    }
};

struct InProcessRun {
    // Stays -1 when no backend could be made; no case expects that, so such a run fails its status
    // check too.
    int status = -1;
    std::string notes;  // tavrik-cli's own lines on standard error
    std::string err;
};

// The command run inside this process, in the folder, on the bench.
InProcessRun run_in_process(std::vector<std::string> args, bool reworded)
{
    // `args` is a copy, so the case's own list stays as it is for the second run. The option goes
    // in front of the command, and the cases need not name it.
    args.insert(args.begin(), "--sim");
    const ParseResult parsed = parse_command_line(args);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    // Refers into `parsed`, which has to outlive the run.
    const CliOptions& o = parsed.options;
    // The console and run_command share `err`, so boxes, activity texts and notes end up in one
    // stream, in the order they were written.
    std::ostringstream out, err;
    std::unique_ptr<ConsoleUi> ui =
        reworded ? std::make_unique<RewordingConsole>(err, false, o.yes, o.verbosity)
                 : std::make_unique<ConsoleUi>(err, false, o.yes, o.verbosity);
    auto [backend, error] = backend::make_program_backend(o.bench, *ui, backend::BenchPace::Virtual);
    EXPECT_TRUE(backend) << error;
    InProcessRun r;
    if (!backend)
        return r;
    r.status = run_command(o, "", *backend, *ui, out, err);
    EXPECT_EQ(backend->save(), "");
    r.err = err.str();
    // Picks the notes out of that stream by their prefix. The shown texts differ between the two
    // consoles, so only these lines can be compared as they are.
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("tavrik-cli: "))
            r.notes += line + '\n';
    return r;
}

struct RewordCase {
    // Also the last part of the gtest test name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::vector<std::string> args;
    const char* chip_ini;  // null: a new chip
    int status;
    const char* note;      // expected among tavrik-cli's notes; empty: none
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of RewordCase.
// It makes a failure print the case's name.
void PrintTo(const RewordCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kLockedClassic = "part=AT90S8515\nlock1=programmed\nlock2=programmed\n";
constexpr const char* kLockedMega = "part=ATmega8\nlock1=programmed\nlock2=programmed\n";

class CliReworded : public ::testing::TestWithParam<RewordCase> {};

TEST_P(CliReworded, EndsWithTheStatusAndNotesOfThePlainConsole)
{
    const RewordCase& c = GetParam();
    InProcessRun runs[2];
    // The flag is also the index: false fills runs[0], the plain console, and true runs[1]. Each
    // pass gets a folder of its own, so a chip written in the first run is not what the second one
    // starts from.
    for (bool reworded : {false, true}) {
        CliFolder f;
        if (c.chip_ini)
            f.write_chip_ini(c.chip_ini);
        runs[reworded] = run_in_process(c.args, reworded);
    }
    const InProcessRun& plain = runs[0];
    const InProcessRun& reworded = runs[1];
    EXPECT_EQ(plain.status, c.status) << plain.err;
    EXPECT_EQ(reworded.status, c.status) << reworded.err;
    // The notes must match as a whole, so the expected note need only be looked for in the plain
    // run.
    EXPECT_EQ(reworded.notes, plain.notes);
    if (*c.note)
        EXPECT_TRUE(holds(plain.notes, c.note));
    else
        EXPECT_EQ(plain.notes, "");
    // The words were changed where the user reads them.
    EXPECT_NE(reworded.err, plain.err);
}

// The two verify cases differ only in --yes: without it the verify stops at the first mismatch and
// ends with 2, with it the mismatches are passed and the run ends with 1. The locked chips
// likewise end with 2 or 1 depending on the command, so a run that merely fails is not enough; the
// status has to be the right one.
INSTANTIATE_TEST_SUITE_P(
    Bench, CliReworded,
    ::testing::Values(
        RewordCase{"check", {"check"}, nullptr, 0, ""},
        RewordCase{"write", {"write", "blink.hex"}, nullptr, 0, ""},
        RewordCase{"read", {"read"}, nullptr, 0, ""},
        RewordCase{"signature", {"signature"}, nullptr, 0, ""},
        RewordCase{"eeprom", {"eeprom"}, nullptr, 0, ""},
        RewordCase{"erase_declined", {"erase"}, nullptr, 1, ""},
        RewordCase{"no_connection", {"--sim-fault", "no-target", "read"}, nullptr, 1, ""},
        RewordCase{"signature_no_echo", {"--sim-fault", "miso-low", "signature"}, nullptr, 1,
                   "the target did not answer the programming enable"},
        RewordCase{"locked_check", {"check"}, kLockedClassic, 2, ""},
        RewordCase{"locked_mega_read", {"read"}, kLockedMega, 2, ""},
        RewordCase{"locked_mega_eeprom", {"eeprom"}, kLockedMega, 1, ""},
        RewordCase{"verify_stopped", {"verify", "blink.hex"}, nullptr, 2,
                   "verify: verify stopped at the first mismatch"},
        RewordCase{"verify_mismatches_passed", {"--yes", "verify", "blink.hex"}, nullptr, 1,
                   "verify: the chip differs from the file at"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

} // namespace
