// The recording decorators of the real ports, with the bench standing in
// for the hardware: what they record of a Check (the program's writes and
// reads) decodes to what the chip received and answered, on both parallel
// back ends and on both COM adapters.
#include <gtest/gtest.h>

#include <functional>

#include "support/bench_app.h"
#include "support/sigrok_spi.h"
#include "support/temp_dir.h"
#include "support/vcd_reader.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"
#include "wiretrace/recording_ports.h"

#include <fstream>

using namespace tavrik;
using namespace tavrik::test;

namespace {

struct PortCase {
    const char* name;
    std::function<void(BenchApp&)> set_up;  // before start
    int port_item;                          // pressed after start (0: stay on PP 0378)
};

const PortCase kCases[] = {
    {"port driver (NT family)", [](BenchApp&) {}, 0},
    {"direct port instructions (9x family)",
     [](BenchApp& a) { a.bench.set_os_family(OsFamily::Win9x); }, 0},
    {"Kavix1 on COM1", [](BenchApp& a) { a.bench.connect_com(1, sim::ComAdapter::Kavix1); },
     id::kCom1},
    {"Kavix2 on COM1", [](BenchApp& a) { a.bench.connect_com(1, sim::ComAdapter::Kavix2); },
     id::kCom1},
};

// A Check through the recording ports; the dump is left in `vcd`.
void recorded_check(const PortCase& c, BenchApp& app, const std::string& vcd)
{
    std::ofstream file(vcd, std::ios::binary);
    wire::WireRecorder recorder(file, "test", "");
    wire::RecordingPorts ports(app.platform, recorder, [&app] { return app.bench.clock().now_ns(); });
    app.platform = ports.platform();
    c.set_up(app);
    ASSERT_NO_FATAL_FAILURE(traced_check(app, c.port_item));
    file.flush();
}

} // namespace

TEST(RecordingPorts, SamplesAreMarkedWhileSckIsHighAndMisoIsWhatWasRead)
{
    for (const PortCase& c : kCases) {
        SCOPED_TRACE(c.name);
        BenchApp app;
        const std::string vcd = app.dir.file("check.vcd").string();
        ASSERT_NO_FATAL_FAILURE(recorded_check(c, app, vcd));
        const VcdDump d = read_vcd(read_file(vcd));
        ASSERT_EQ(d.error, "");
        const auto seen = instructions_seen(app.bench);
        const auto marks = d.rises("MISO_SAMPLE");
        // The window's start-up clocks nothing; the Check's instructions do.
        EXPECT_EQ(marks.size(), 32 * seen.size());
        for (uint64_t t : marks)
            ASSERT_EQ(d.value_at("SCK", t), '1') << "#" << t;
        // MISO as read: only 0 or 1 once read, never "not driven".
        for (const VcdChange& m : d.changes.at("MISO"))
            EXPECT_NE(m.value, 'z');
    }
}

TEST(RecordingPorts, SigrokDecodesWhatTheChipReceivedAndAnswered)
{
    const auto sigrok = sigrok_cli();
    if (!sigrok)
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/install-deps.sh installs it)";
    for (const PortCase& c : kCases) {
        SCOPED_TRACE(c.name);
        BenchApp app;
        const std::string vcd = app.dir.file("check.vcd").string();
        ASSERT_NO_FATAL_FAILURE(recorded_check(c, app, vcd));
        const SpiDecode d = decode_spi(*sigrok, vcd);
        ASSERT_EQ(d.error, "");
        const std::vector<SpiExchange> decoded = d.exchanges();
        const std::vector<std::string> seen = instructions_seen(app.bench);
        ASSERT_EQ(decoded.size(), seen.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(matches_chip_log(decoded[i], seen[i])) << exchange_text(decoded[i]) << "\n" << seen[i];
    }
}
