// The main() of every test program. It runs the cases as GoogleTest's own
// does, with one addition: when cases ran and every one of them was skipped
// (the tools it needs are not installed, say), the exit status is 77, which
// ctest shows as "Skipped" for the suite (ctest_suites.cmake) instead of
// "Passed". A run with a failure still exits with 1.
#include <gtest/gtest.h>

namespace {

constexpr int kAllSkipped = 77;

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (status == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count())
        return kAllSkipped;
    return status;
}
