// Host cost of one port access through each Linux back end, with the
// recorded fake kernel in place of the system calls (its log switched off):
// what the back end's own code adds to every access. A real access adds
// the system call on top (an ioctl through ppdev or the tty layer).
#if defined(__linux__)

#include <benchmark/benchmark.h>

#include <memory>

#include "linux/fake_kernel.h"
#include "platform/linux/linux_os.h"
#include "platform/linux/ppdev_library.h"
#include "platform/linux/tty_com.h"
#include "portio/link.h"

namespace {

using namespace tavrik;
using namespace tavrik::linux_hw;
using namespace tavrik::linux_hw::fake;

struct PpdevSetup {
    FakeKernel kernel;
    PortSettings settings;
    PpdevLibrary lib{kernel, settings};
    PpdevSetup()
    {
        kernel.add_parport(0, 0x378);
        kernel.logging = false;
        lib.write_port_ushort(0x378, 0);  // claims the port
    }
};

// port_write_data on the driver path: the export lookup and the 16-bit write.
void BM_PpdevWrite(benchmark::State& state)
{
    PpdevSetup s;
    uint16_t v = 0;
    for (auto _ : state) {
        if (s.lib.has_export(kWritePortUshortExport))
            s.lib.write_port_ushort(0x378, v++ & 0x0B);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PpdevWrite);

// port_read on the driver path: the lookup and the read of data and status.
void BM_PpdevRead(benchmark::State& state)
{
    PpdevSetup s;
    uint32_t sum = 0;
    for (auto _ : state) {
        if (s.lib.has_export(kReadPortUlongExport))
            sum += s.lib.read_port_ulong(0x378);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PpdevRead);

// A read that asks the port for both registers, data and status, as the
// ppdev library did before it kept its own image of the data register: the
// "before" of BM_PpdevIoctlsPerBit.
class BothRegistersRead final : public PortDriverLibrary {
public:
    explicit BothRegistersRead(Kernel& kernel) : port_(kernel) { port_.attach("/dev/parport0"); }
    bool has_export(std::string_view) override { return port_.attached(); }
    void write_port_ushort(uint16_t, uint16_t value) override
    {
        port_.write_data(static_cast<uint8_t>(value & 0xFF));
    }
    uint32_t read_port_ulong(uint16_t) override
    {
        uint8_t data = 0, status = 0;
        port_.read_data(data);
        port_.read_status(status);
        return static_cast<uint32_t>(data) | static_cast<uint32_t>(status) << 8;
    }
    std::string advice() const override { return {}; }

private:
    PpdevPort port_;
};

// System calls of one ISP bit (clock_bit at the High speed, one dummy read
// per delay unit) through ppdev: argument 0 reads both registers at every
// port read (before), 1 is the library (status only), 2 the library in fast
// timing with one access as long as an SCK phase must be at 1 MHz (2.5 us,
// a slow ISA port; a faster port adds dummy reads). The counter
// ioctls_per_bit is the figure; the time is the back end's own code.
void BM_PpdevIoctlsPerBit(benchmark::State& state)
{
    FakeKernel kernel;
    kernel.add_parport(0, 0x378);
    PortSettings settings;
    std::unique_ptr<PortDriverLibrary> library;
    if (state.range(0) == 0)
        library = std::make_unique<BothRegistersRead>(kernel);
    else
        library = std::make_unique<PpdevLibrary>(kernel, settings);
    LinkState link;
    link.PortDriverModule = library.get();
    link.PortDriverLoaded = true;
    link.SpeedLevel = 3;
    link.DelayUnit = 1;
    link.FastTiming = state.range(0) == 2;
    link.AccessNs = 2500;
    clock_bit(link, 0);  // the claim
    int bit = 0;
    for (auto _ : state) {
        clock_bit(link, bit);
        bit ^= 1;
        if (kernel.log.size() > 4096)
            kernel.clear_log();
    }
    // One more bit, counted alone.
    kernel.clear_log();
    clock_bit(link, 1);
    state.counters["ioctls_per_bit"] = static_cast<double>(kernel.log.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PpdevIoctlsPerBit)->Arg(0)->Arg(1)->Arg(2);

// The direct path: one 16-bit input through ioperm'd port instructions.
void BM_IopermIn16(benchmark::State& state)
{
    FakeKernel kernel;
    kernel.log_port_instructions = false;
    kernel.logging = false;
    const PortSettings settings = parse_port_settings("direct_io=on");
    LinuxOs os(kernel, settings);
    os.os_family();
    PortInstructions& io = *os.port_instructions();
    uint32_t sum = 0;
    for (auto _ : state)
        sum += io.in16(0x378);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IopermIn16);

struct TtySetup {
    FakeKernel kernel;
    PortSettings settings;
    TtyComSystem com{kernel, settings};
    ComHandle h;
    TtySetup()
    {
        kernel.add_tty("/dev/ttyS0");
        kernel.logging = false;
        h = com.open("COM1");
    }
};

// System calls of one ISP bit on Kavix2 through a tty: argument 0 the
// classic High speed (one delay unit a wait), 1 fast timing, where only the
// lines that change are set (averaged over a byte of alternating and equal
// bits, as ioctls_per_bit).
void BM_TtyIoctlsPerBit(benchmark::State& state)
{
    TtySetup s;
    s.kernel.logging = true;
    Platform platform{.com = &s.com};
    LinkState link;
    link.platform = &platform;
    link.ComPortSelected = true;
    link.ComPortOpen = true;
    link.ComHandle = s.h;
    link.Kavix2 = true;
    link.SpeedLevel = 3;
    link.DelayUnit = 1;
    link.FastTiming = state.range(0) == 1;
    link.AccessNs = 20000;
    constexpr int kBits[8] = {1, 0, 1, 1, 0, 0, 0, 1};
    for (auto _ : state) {
        for (int bit : kBits)
            clock_bit(link, bit);
        s.kernel.clear_log();
    }
    for (int bit : kBits)
        clock_bit(link, bit);
    end_bits(link);
    state.counters["ioctls_per_bit"] = static_cast<double>(s.kernel.log.size()) / 8;
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_TtyIoctlsPerBit)->Arg(0)->Arg(1);

// One line change of a COM adapter (EscapeCommFunction's role).
void BM_TtyEscape(benchmark::State& state)
{
    TtySetup s;
    bool on = false;
    for (auto _ : state) {
        s.com.escape(s.h, on ? ComEscape::SETRTS : ComEscape::CLRRTS);
        on = !on;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TtyEscape);

// One MISO sample of a COM adapter (GetCommModemStatus's role).
void BM_TtyModemStatus(benchmark::State& state)
{
    TtySetup s;
    uint32_t status = 0, sum = 0;
    for (auto _ : state) {
        s.com.get_modem_status(s.h, status);
        sum += status;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TtyModemStatus);

} // namespace

#endif
