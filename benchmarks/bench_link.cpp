// Host cost of the programmer's own link code on the bench: one clock_bit
// and one whole instruction, for the parallel adapter and both COM adapters
// at the fastest speed.
#include <benchmark/benchmark.h>

#include "avr/instructions.h"
#include "portio/com_adapter.h"
#include "portio/link.h"
#include "support/bench_app.h"

namespace {

using namespace tavrik;

// adapter: 0 parallel, 1 Kavix1, 2 Kavix2
void connect(test::BenchApp& app, int adapter)
{
    app.prepare();
    app.state.SpeedLevel = 3;
    if (adapter != 0) {
        app.use_com(1, adapter == 1 ? sim::ComAdapter::Kavix1 : sim::ComAdapter::Kavix2);
        app.bench.com_port(1).record_calls(false);
        detect_com_adapter(app.state);
    }
    reset_pulse_short(app.state);
    programming_enable(app.state);
}

void BM_ClockBit(benchmark::State& state)
{
    test::BenchApp app;
    connect(app, static_cast<int>(state.range(0)));
    const uint64_t t0 = app.bench.clock().now_ns();
    int bit = 0;
    for (auto _ : state) {
        clock_bit(app.state, bit);
        bit ^= 1;
    }
    state.counters["device_us_per_bit"] =
        static_cast<double>(app.bench.clock().now_ns() - t0) / 1000.0 / static_cast<double>(state.iterations());
    state.counters["DelayUnit"] = app.state.DelayUnit;
}

void BM_ReadInstruction(benchmark::State& state)
{
    test::BenchApp app;
    connect(app, static_cast<int>(state.range(0)));
    int32_t address = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_flash(app.state, address++ & 0xFFF, false));
    }
}

} // namespace

BENCHMARK(BM_ClockBit)->Arg(0)->Arg(1)->Arg(2)->ArgName("adapter");
BENCHMARK(BM_ReadInstruction)->Arg(0)->Arg(1)->Arg(2)->ArgName("adapter");
