// Whole write jobs on the bench through the window's Write, as a user gives
// them (the connection, the write and its verify): the host CPU a job
// costs, beside the device time it takes. A full ATmega8 at High speed, and
// a whole ATmega2560 (256 KB of FLASH, in four 64 KB blocks of extended
// linear address records), the largest FLASH.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/bench_app.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"
#include "tavrik/resources/main_window.h"

namespace {

using namespace tavrik;

// 256 KB of a pattern that differs in every 64 KB block.
std::string whole_atmega2560_image()
{
    std::string text;
    for (uint8_t block = 0; block < 4; ++block) {
        text += test::hex_record(0, 4, {0, block});
        text += test::hex_image(0, test::byte_pattern(0x10000, static_cast<uint8_t>(block * 61 + 3)), block == 3);
    }
    return text;
}

// Presses Write on `image` (`bytes` of FLASH) in every iteration, after
// `speed_item` (0: the speed the program starts with).
void write_job(benchmark::State& state, const char* part, const std::string& image, int64_t bytes,
               int speed_item)
{
    test::BenchApp app(part);
    if (!app.start()) {
        state.SkipWithError("the program did not start");
        return;
    }
    if (speed_item != 0)
        app.press(speed_item);
    app.press(id::kCheck);
    const auto file = app.dir.file("image.hex");
    test::write_file(file, image);
    app.ui.choose_file(file.string());
    app.press(id::kFileOpen);
    double device_ns = 0;
    for (auto _ : state) {
        const uint64_t start = app.bench.clock().now_ns();
        app.press(id::kWrite);
        device_ns += static_cast<double>(app.bench.clock().now_ns() - start);
        if (app.activity().empty() || app.activity().back() != "OK") {
            state.SkipWithError("the write did not end in OK");
            return;
        }
    }
    state.counters["device_s"] = benchmark::Counter(device_ns / 1e9, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void BM_WriteAndVerifyWholeAtmega8HighSpeed(benchmark::State& state)
{
    write_job(state, "ATmega8", test::hex_image(0, test::byte_pattern(0x2000, 11)), 0x2000, id::kSpeedHigh);
}
BENCHMARK(BM_WriteAndVerifyWholeAtmega8HighSpeed)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteAndVerifyWholeAtmega2560(benchmark::State& state)
{
    write_job(state, "ATmega2560", whole_atmega2560_image(), 0x40000, 0);
}
BENCHMARK(BM_WriteAndVerifyWholeAtmega2560)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
