// The clock of the simulated bench when a person watches it.
#include <gtest/gtest.h>

#include <chrono>

#include "backend/paced_bench_clock.h"

using namespace tavrik;

TEST(PacedBenchClock, TheBenchSeesEveryRealWaitOnTopOfWhatTheAccessesCost)
{
    using std::chrono::steady_clock;
    auto ns = [](auto d) { return static_cast<uint64_t>(std::chrono::nanoseconds(d).count()); };
    auto spin = [] {
        volatile uint64_t work = 0;
        for (int i = 0; i < 200000; ++i)
            work = work + static_cast<uint64_t>(i);
    };
    VirtualClock bench;
    const auto before = steady_clock::now();
    backend::PacedBenchClock paced(bench);
    const auto after_start = steady_clock::now();
    spin();
    const auto before_read = steady_clock::now();
    paced.tick_count();
    const auto after_read = steady_clock::now();
    EXPECT_GE(bench.now_ns(), ns(before_read - after_start));
    EXPECT_LE(bench.now_ns(), ns(after_read - before));

    // Port accesses have moved the bench far ahead of real time: a wait of
    // the program still passes for the chip.
    bench.advance_ns(3'000'000'000ull);
    const uint64_t ahead = bench.now_ns();
    const auto after_previous = steady_clock::now();
    spin();
    const auto before_next = steady_clock::now();
    paced.monotonic_seconds();
    EXPECT_GE(bench.now_ns() - ahead, ns(before_next - after_previous));
}
