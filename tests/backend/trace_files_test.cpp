// The bench's side of --trace below the program: SCK pulses too short for
// the chip are in the dump and, as lost edges, in the chip's log.
#include <gtest/gtest.h>

#include "backend/program_backend.h"
#include "backend/sim_backend.h"
#include "backend/trace_files.h"
#include "support/headless_ui.h"
#include "support/temp_dir.h"
#include "support/vcd_reader.h"

using namespace tavrik;
using namespace tavrik::backend;

TEST(BenchTrace, SckPulsesTooShortForTheChipAreDumpedAndLoggedAsLostEdges)
{
    test::TempDir dir;
    HeadlessUi ui;
    BenchOptions o;
    o.sim = true;
    o.dir = dir.file("chip").string();
    o.trace = dir.file("edges.vcd").string();
    BackendChoice choice = make_program_backend(o, ui, BenchPace::Virtual);
    ASSERT_NE(choice.backend, nullptr) << choice.error;
    auto& sim = static_cast<SimBackend&>(*choice.backend);
    sim.hang_target_at(0x378, 0);

    // RESET pulse, then SCK toggled at one port access (1 us) a phase: a
    // 1 MHz ATmega8 needs two of its clocks in each.
    sim::SimIoBus& io = sim.bench().io_bus();
    io.out8(0x378, 0x08);
    delay_ms(sim.bench().clock(), 1);
    io.out8(0x378, 0x00);
    delay_ms(sim.bench().clock(), 30);
    for (int i = 0; i < 4; ++i) {
        io.out8(0x378, 0x02);
        io.out8(0x378, 0x00);
    }
    EXPECT_EQ(choice.backend->end_trace(), "");

    const test::VcdDump d = test::read_vcd(test::read_file(dir.file("edges.vcd")));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.rises("SCK").size(), 4u);
    EXPECT_EQ(d.rises("RESET").size(), 1u);
    const std::string log = test::read_file(dir.file("edges.chip.txt"));
    EXPECT_NE(log.find("RESET low"), std::string::npos) << log;
    EXPECT_NE(log.find("ignored: SCK phase 1.0 us shorter than 2 clocks of 1 MHz"), std::string::npos) << log;
}

TEST(BenchTrace, AProgramThatEndsBeforeAnyAccessLeavesADumpAViewerOpens)
{
    test::TempDir dir;
    const auto vcd = dir.file("early.vcd");
    {
        auto opened = TraceFiles::open(vcd.string(), true, "nothing ran");
        ASSERT_NE(opened.files, nullptr) << opened.error;
    }
    const test::VcdDump d = test::read_vcd(test::read_file(vcd));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.names, (std::vector<std::string>{"RESET", "SCK", "MOSI", "MISO", "MISO_SAMPLE"}));
    EXPECT_EQ(test::read_file(dir.file("early.chip.txt")), "");
}
