// --trace on the Linux back ends: the recording decorators over the ppdev
// and tty code, fed with the monotonic time of each access as the host's
// back end feeds them, while a Check runs through the fake kernel to the
// bench. sigrok-cli's SPI decoder finds in the dump what the chip received
// and answered.
#include <gtest/gtest.h>

#include "backend/program_backend.h"
#include "backend/trace_files.h"
#include "linux/bench_devices.h"
#include "platform/linux/linux_os.h"
#include "platform/linux/tty_com.h"
#include "support/bench_app.h"
#include "support/sigrok_spi.h"
#include "support/vcd_reader.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using namespace tavrik::linux_hw;
using namespace tavrik::linux_hw::fake;

namespace {

// The host's back end over the Linux back ends of this machine.
class LinuxPorts final : public backend::ProgramBackend {
public:
    explicit LinuxPorts(const Platform& p) { platform_ = p; }
};

struct TraceCase {
    const char* name;
    int port_item;  // 0: the parallel port at 0378
    bool com;
};

const TraceCase kCases[] = {
    {"ppdev", 0, false},
    {"Kavix2 on a tty", id::kCom1, true},
    {"Kavix1 on a tty", id::kCom1, true},
};

} // namespace

TEST(LinuxTrace, ACheckThroughPpdevAndTtyIsRecordedAsTheProgramWroteAndRead)
{
    const auto sigrok = test::sigrok_cli();
    for (const TraceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        test::BenchApp app;
        FakeKernel kernel;
        kernel.add_parport(0, 0x378, std::make_shared<BenchParport>(app.bench, 0x378));
        if (c.com) {
            app.bench.connect_com(1, c.name[5] == '1' ? sim::ComAdapter::Kavix1
                                                      : sim::ComAdapter::Kavix2);
            kernel.add_tty("/dev/ttyS0", std::make_shared<BenchTty>(app.bench, 1));
        }
        PortSettings settings = parse_port_settings("");
        LinuxOs os(kernel, settings);
        TtyComSystem com(kernel, settings);
        app.platform.os = &os;
        app.platform.com = &com;

        LinuxPorts ports(app.platform);
        const std::string vcd = app.dir.file("check.vcd").string();
        auto opened = backend::TraceFiles::open(vcd, false, "test");
        ASSERT_NE(opened.files, nullptr) << opened.error;
        ports.record_to(std::move(opened.files));
        app.platform = ports.platform();

        ASSERT_NO_FATAL_FAILURE(test::traced_check(app, c.port_item));
        ASSERT_EQ(ports.end_trace(), "");

        const test::VcdDump d = test::read_vcd(test::read_file(vcd));
        ASSERT_EQ(d.error, "");
        // The window started on PP 0378 before the COM port was chosen: the modem
        // lines are in the dump however the session began.
        for (const char* name : {"RTS", "DTR", "TXD_BREAK", "CTS", "DSR", "RING"})
            EXPECT_TRUE(d.has(name)) << name;
        const auto seen = test::instructions_seen(app.bench);
        ASSERT_EQ(seen.size(), 4u);
        for (uint64_t t : d.rises("MISO_SAMPLE"))
            ASSERT_EQ(d.value_at("SCK", t), '1') << "#" << t;
        if (!sigrok)
            GTEST_SKIP() << "sigrok-cli is not installed (scripts/install-deps.sh installs it)";
        const test::SpiDecode spi = test::decode_spi(*sigrok, vcd);
        ASSERT_EQ(spi.error, "");
        const auto decoded = spi.exchanges();
        ASSERT_EQ(decoded.size(), seen.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(test::matches_chip_log(decoded[i], seen[i]))
                << test::exchange_text(decoded[i]) << "\n" << seen[i];
    }
}
