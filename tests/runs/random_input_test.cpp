// Files of random make-up through every reader: each ends with one of the
// readers' own results and texts, never with a crash or a write past a
// buffer (the sanitizer builds watch the latter).
#include <random>
#include <set>
#include <string>

#include "bench_fixture.h"
#include "support/file_checks.h"
#include "runs/hex_tmp.h"
#include "runs/runs.h"

namespace tavrik::test {
namespace {

// Mostly record-like text with every kind of disturbance mixed in.
std::string random_file(std::mt19937& random)
{
    static const std::string pieces[] = {":", "10", "00", "0000", "01", "FF", "ab", "\n", "\r\n",
                                         "\r", " ", std::string(1, '\0'), "\xFF", "\x1A", "G",
                                         "0000:", " 940C", "\xE4", std::string(120, '7')};
    std::string out;
    const int n = static_cast<int>(random() % 80);
    for (int i = 0; i < n; ++i)
        out += pieces[random() % std::size(pieces)];
    return out;
}

class RandomInput : public BenchFixture {};

TEST_F(RandomInput, EveryReaderEndsWithItsOwnResultAndText)
{
    const std::set<std::string> precheck_texts = {"", "Wrong File-Format!", "Checksum wrong!"};
    const std::set<std::string> dump_texts = {"", "Wrong input file!\n"};
    const std::set<std::string> run_texts = {"", "No Intel Int.8/MDS-Format\n"};
    connected("AT90S1200");
    std::mt19937 random(1200);
    for (int i = 0; i < 150; ++i) {
        const std::string bytes = random_file(random);
        const std::string shown = ::testing::PrintToString(bytes);

        select_file("r.hex", bytes);
        s.ErrorText.clear();
        const int checked = check_hex_file(s);
        EXPECT_TRUE(checked == 0 || checked == 1) << shown;
        EXPECT_TRUE(precheck_texts.count(s.ErrorText)) << s.ErrorText << " for " << shown;

        select_file("readback.txt", bytes);
        s.ErrorText.clear();
        const int converted = convert_dump_to_hex(s);
        EXPECT_TRUE(converted == 0 || converted == 1) << shown;
        // "Wrong input file!" may go on with the line or the place at fault.
        EXPECT_TRUE(dump_texts.count(s.ErrorText.substr(0, s.ErrorText.find('\n') + 1)))
            << s.ErrorText << " for " << shown;

        // A run over what the file holds; addresses may reach past the chip.
        select_file("r.hex", bytes);
        s.ErrorText.clear();
        s.VerifyOnly = i % 2 == 0;
        ui.default_answer = MsgAnswer::Ok;
        const int ran = program_file(s);
        EXPECT_TRUE(ran == 0 || ran == 1) << shown;
        if (ran == 1 && !s.ErrorText.starts_with("Out of memory: ") &&
            !s.ErrorText.starts_with("Write Error at Adr: ")) {
            EXPECT_TRUE(run_texts.count(s.ErrorText)) << s.ErrorText << " for " << shown;
        }
    }
}

} // namespace
} // namespace tavrik::test
