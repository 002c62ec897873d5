// The guard of the port accesses: every guarded command (see guard_cases.h)
// is run on the bench and the digest of its port-access log compared with
// the one recorded in tests/guard/logs. The order and timing of the accesses
// the programs make must stay as recorded.
//
// The test never records. Only when the accesses are meant to change, record
// again with `cmake --build build --target guard-record` (all cases) or
// `build/tests/guard_record NAME-PART` (the cases whose name holds NAME-PART),
// and commit the changed files with the change that explains them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "guard/runner/guard_cases.h"
#include "guard/runner/guard_files.h"
#include "support/temp_dir.h"

using namespace tavrik;
using namespace tavrik::guard;

namespace tavrik::guard {
// The case's name in test names and messages.
void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name(); }
} // namespace tavrik::guard

namespace {

class PortAccessGuard : public testing::TestWithParam<GuardCase> {};

// The replayed accesses of the first differing block, for the failure message.
std::string replayed_block(const GuardCase& c, const AccessDigest& recorded,
                           const AccessDigest& replayed)
{
    const auto block = first_differing_block(recorded, replayed);
    if (!block)
        return "";
    // In the first block, the accesses kept as text are known to be equal.
    const uint64_t from = std::max<uint64_t>(*block * kBlockSize, recorded.first.size());
    std::vector<std::string> texts;
    run_case(c, from, 12, &texts);
    std::string out = "\nThe replayed log from access " + std::to_string(from) + " on:";
    for (const auto& t : texts)
        out += "\n  " + t;
    return out;
}

} // namespace

TEST_P(PortAccessGuard, MatchesTheRecordedLog)
{
    const GuardCase& c = GetParam();
    const auto path = digest_path(guard_log_folder(), c);
    const auto recorded = parse_digest(test::read_file(path));
    ASSERT_TRUE(recorded) << path << " is missing or no digest file; record it with guard-record";
    ASSERT_EQ(recorded->name, c.name());

    const AccessDigest replayed = run_case(c);
    EXPECT_GT(replayed.accesses, 0u) << c.name() << " made no port access";
    const std::string diff = difference(*recorded, replayed);
    EXPECT_TRUE(diff.empty()) << diff << replayed_block(c, *recorded, replayed)
                              << "\nThe user saw: " << replayed.shown
                              << " (recorded: " << recorded->shown << ")";
}

INSTANTIATE_TEST_SUITE_P(Commands, PortAccessGuard, testing::ValuesIn(guard_cases()),
                         [](const testing::TestParamInfo<GuardCase>& param) {
                             return param.param.name();
                         });

// A case run again in the same program, after another, logs the same
// accesses at the same times: nothing of one run leaks into the next.
class PortAccessLogs : public testing::TestWithParam<GuardCase> {};

TEST_P(PortAccessLogs, AreTheSameWhenACaseRunsAgain)
{
    const GuardCase& c = GetParam();
    const AccessDigest first = run_case(c);
    run_case({c.part, c.adapter, c.speed_level,
              c.in_cli() ? Command::CliEeprom : Command::DataWindowWrite});
    const AccessDigest again = run_case(c);
    EXPECT_EQ(again, first) << difference(first, again);
}

std::vector<GuardCase> repeated_cases()
{
    std::vector<GuardCase> cases;
    for (const GuardCase& c : guard_cases())
        if (c.speed_level == 3 &&
            (c.command == Command::Start || c.command == Command::WriteWithEep ||
             c.command == Command::CliWriteWithEep))
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, PortAccessLogs, testing::ValuesIn(repeated_cases()),
                         [](const testing::TestParamInfo<GuardCase>& param) {
                             return param.param.name();
                         });

// A file of tests/guard/logs that no case replays would be a guard that
// silently stopped (a case renamed or dropped without its file).
TEST(PortAccessGuardFiles, EachBelongsToACase)
{
    std::set<std::string> names;
    for (const GuardCase& c : guard_cases())
        names.insert(digest_path(guard_log_folder(), c).filename().string());
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(guard_log_folder())) {
        ++files;
        EXPECT_TRUE(names.count(entry.path().filename().string()))
            << entry.path() << " belongs to no case; guard_record removes it";
    }
    EXPECT_EQ(files, names.size());
}
