// Simulated ISP bits per second of host time: one target on the parallel
// programming adapter, clocked through the bench's ports the way a link at
// its fastest speed does it (write MOSI, SCK high, read MISO, SCK low, with
// two status reads as the delay between edges), and the same through a
// Kavix2 adapter on COM1.
#include <benchmark/benchmark.h>

#include "bench/host/bench.h"

namespace {

using namespace tavrik;
using namespace tavrik::sim;

// Enters programming mode and returns the target ready for reads.
void enter(PortInstructions& io, Clock& clock, uint16_t base)
{
    // Bit 3 of the data register is pulsed here: low for 30 ms, high for the length of twenty port
    // reads, then low for 100 ms before the first instruction. The values read are dropped; the
    // reads only take up time.
    io.out8(base, 0x00);
    delay_ms(clock, 30);
    io.out8(base, 0x08);
    for (int i = 0; i < 20; ++i)
        io.in16(base);
    io.out8(base, 0x00);
    delay_ms(clock, 100);
}

// Shifts one byte out and one in at the same time, highest bit first. A null `lib` selects the
// port instructions. Each bit costs three writes and seven reads, so a four-byte instruction makes
// 320 port accesses.
uint8_t parallel_byte(PortDriverLibrary* lib, PortInstructions& io, uint16_t base, uint8_t out)
{
    uint8_t in = 0;
    for (int i = 7; i >= 0; --i) {
        const uint16_t mosi = (out >> i) & 1;
        const auto write = [&](uint16_t v) {
            if (lib)
                lib->write_port_ushort(base, v);
            else
                io.out8(base, static_cast<uint8_t>(v));
        };
        const auto read = [&]() -> uint16_t {
            return lib ? static_cast<uint16_t>(lib->read_port_ulong(base)) : io.in16(base);
        };
        write(mosi);
        read();
        read();
        // MOSI stays in bit 0 while bit 1 raises SCK, so the data line does not move on the clock
        // edge.
        write(static_cast<uint16_t>(mosi | 0x02));
        read();
        read();
        // This read must come before the write that lowers SCK. The status register is the high
        // byte of the 16-bit value, so 0x4000 tests its bit 6.
        const uint16_t v = read();
        write(mosi);
        read();
        read();
        in = static_cast<uint8_t>((in << 1) | ((v & 0x4000) ? 1 : 0));
    }
    return in;
}

void run_parallel(benchmark::State& state, bool through_driver)
{
    Bench bench;
    bench.set_os_family(through_driver ? OsFamily::NT : OsFamily::Win9x);
    AvrTarget& target = bench.insert_target("ATmega8");
    // Each byte holds the low eight bits of its own address: byte 0x102 holds 0x02.
    for (std::size_t i = 0; i < target.flash().size(); ++i)
        target.flash()[i] = static_cast<uint8_t>(i);
    bench.connect_parallel(0x378);
    PortInstructions& io = bench.port_instructions();
    PortDriverLibrary* lib = through_driver ? bench.os().load_port_driver("DLPORTIO.dll") : nullptr;
    if (!through_driver)
        enter(io, bench.clock(), 0x378);
    else {
        lib->write_port_ushort(0x378, 0x08);
        delay_ms(bench.clock(), 1);
        lib->write_port_ushort(0x378, 0x00);
        delay_ms(bench.clock(), 100);
    }
    // Programming enable, which the chip needs before it answers reads; the reply is not looked
    // at.
    for (uint8_t b : {uint8_t(0xAC), uint8_t(0x53), uint8_t(0x00), uint8_t(0x00)})
        parallel_byte(lib, io, 0x378, b);
    // Taken after the setup, so its long delays do not lower the simulated rate.
    const uint64_t sim_start = bench.clock().now_ns();
    uint32_t word = 0;
    uint64_t bits = 0;
    unsigned errors = 0;
    for (auto _ : state) {
        // Read of a low FLASH byte: opcode, word address high then low, and a fourth byte that
        // clocks the data out.
        parallel_byte(lib, io, 0x378, 0x20);
        parallel_byte(lib, io, 0x378, static_cast<uint8_t>(word >> 8));
        parallel_byte(lib, io, 0x378, static_cast<uint8_t>(word));
        const uint8_t v = parallel_byte(lib, io, 0x378, 0x00);
        errors += v != target.flash()[word * 2] ? 1 : 0;
        // 4096 words are the 8192 bytes of the part; the last word, 4095, compares byte 8190.
        word = (word + 1) % 4096;
        bits += 32;
    }
    state.SetItemsProcessed(static_cast<int64_t>(bits));
    state.counters["read_errors"] = errors;
    // Bits over simulated time, unlike the items above, which count against host time: 32 bits in
    // 320,000 ns would give 100,000.
    state.counters["simulated_bits_per_s"] =
        static_cast<double>(bits) * 1e9 / static_cast<double>(bench.clock().now_ns() - sim_start);
}

void BM_IspBitsParallelPortInstructions(benchmark::State& state)
{
    run_parallel(state, false);
}
BENCHMARK(BM_IspBitsParallelPortInstructions);

void BM_IspBitsParallelPortDriver(benchmark::State& state)
{
    run_parallel(state, true);
}
BENCHMARK(BM_IspBitsParallelPortDriver);

void BM_IspBitsKavix2(benchmark::State& state)
{
    Bench bench;
    bench.insert_target("ATmega8");
    bench.connect_com(1, ComAdapter::Kavix2);
    bench.com_port(1).record_calls(false);
    ComSystem& com = bench.com_system();
    const ComHandle h = com.open("COM1");
    uint64_t bits = 0;
    uint32_t status = 0;
    for (auto _ : state) {
        // Nine calls a bit, 288 an iteration. DTR carries alternating bits and RTS is the clock;
        // the samples are not checked.
        for (int i = 0; i < 32; ++i) {
            com.escape(h, (i & 1) ? ComEscape::SETDTR : ComEscape::CLRDTR);
            com.get_modem_status(h, status);
            com.escape(h, ComEscape::SETRTS);
            com.get_modem_status(h, status);
            com.escape(h, ComEscape::SETDTR);
            com.get_modem_status(h, status);
            com.get_modem_status(h, status);
            com.escape(h, ComEscape::CLRRTS);
            com.get_modem_status(h, status);
        }
        bits += 32;
    }
    benchmark::DoNotOptimize(status);
    state.SetItemsProcessed(static_cast<int64_t>(bits));
}
BENCHMARK(BM_IspBitsKavix2);

} // namespace
