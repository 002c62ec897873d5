// Filling the device box from a long device list (a list of 2 MB and its
// halves): the start of the program must stay well under a second and grow
// in step with the list, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "avr/device_list.h"
#include "support/bench_app.h"
#include "support/temp_dir.h"
#include "tavrik/resources/main_window.h"

namespace {

using namespace tavrik;

// `bytes` of device lines with names in no particular order.
std::string long_device_list(std::size_t bytes)
{
    std::string list;
    for (unsigned n = 0; list.size() < bytes; ++n)
        list += "AT" + std::to_string((n * 7919u) % 1000003u) + "\t1E9307\t8k\t32\t0\t1\tP:5\t512\n";
    return list;
}

void BM_FillDeviceBox(benchmark::State& state)
{
    test::BenchApp app;
    test::write_file(app.dir.file(kDeviceListFile), long_device_list(static_cast<std::size_t>(state.range(0))));
    app.prepare();
    for (auto _ : state) {
        state.PauseTiming();
        app.state.window = std::make_unique<DialogModel>(main_window_resource());
        app.state.MainWindow = app.state.window.get();
        state.ResumeTiming();
        fill_device_list(app.state);
        benchmark::DoNotOptimize(app.state.MainWindow->control(id::kDeviceBox).items.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FillDeviceBox)->Arg(512 * 1024)->Arg(1024 * 1024)->Arg(2 * 1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace
