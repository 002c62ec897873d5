// A whole ATmega2560 (256 KB of FLASH, in four 64 KB blocks of extended
// linear address records) written and verified on the bench through the
// window's Write, as a user gives it: the host time the largest FLASH costs.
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

void BM_WriteAndVerifyWholeAtmega2560(benchmark::State& state)
{
    test::BenchApp app("ATmega2560");
    if (!app.start()) {
        state.SkipWithError("the program did not start");
        return;
    }
    app.press(id::kCheck);
    const auto file = app.dir.file("mega.hex");
    test::write_file(file, whole_atmega2560_image());
    app.ui.choose_file(file.string());
    app.press(id::kFileOpen);
    for (auto _ : state) {
        app.press(id::kWrite);
        if (app.activity().empty() || app.activity().back() != "OK") {
            state.SkipWithError("the write did not end in OK");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x40000);
}
BENCHMARK(BM_WriteAndVerifyWholeAtmega2560)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
