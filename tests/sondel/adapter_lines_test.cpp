// What the chip sees: a user clicks through the line buttons of one side
// with an adapter on the bench, and after every click the lines at the
// adapter's socket (after any inverting buffer) are what the command means.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sondel/resources/ids.h"
#include "support/tester_bench.h"

namespace tavrik::sondel {
namespace {

using sim::ComAdapter;
using sim::ParallelAdapterKind;
using test::TesterBench;

struct Step {
    int command;
    const char* lines;  // the socket's lines after the click
};

struct AdapterCase {
    const char* what;
    std::function<void(TesterBench&)> attach;
    const char* settings;  // sondel.cfg at the start
    bool avr_side;
    std::function<std::string(TesterBench&)> seen;
    std::vector<Step> steps;
};

std::string pic_lines(TesterBench& t)
{
    const sim::PicLines* l = t.bench.pic_lines(0x378);
    if (!l)
        return "no PIC adapter";
    return std::string("13V=") + (l->vpp_13v ? "1" : "0") + " GND=" + (l->mclr_low ? "1" : "0") +
           " CLK=" + (l->clock ? "1" : "0") + " DATA=" + (l->data ? "1" : "0");
}

std::string avr_lines(const sim::AvrLines& l)
{
    return std::string("RESET=") + (l.reset ? "1" : "0") + " SCK=" + (l.sck ? "1" : "0") +
           " MOSI=" + (l.mosi ? "1" : "0");
}

std::string parallel_avr_lines(TesterBench& t) { return avr_lines(t.bench.programming_adapter(0x378)->lines()); }
std::string com1_lines(TesterBench& t) { return avr_lines(t.bench.kavix_adapter(1)->lines()); }

std::function<void(TesterBench&)> on_0378(ParallelAdapterKind kind)
{
    return [kind](TesterBench& t) { t.bench.set_parallel_adapter(0x378, kind); };
}

std::function<void(TesterBench&)> on_com1(ComAdapter kind)
{
    return [kind](TesterBench& t) { t.bench.set_com_port(1, sim::ComPortState::Present, kind); };
}

// The PIC side's buttons in the order a user tries them: MCLR, clock, then
// the data line in output mode.
std::vector<Step> pic_steps(const char* mclr_13v, const char* mclr_low, const char* clk_high, const char* clk_low,
                            const char* to_output, const char* data_high, const char* data_low)
{
    return {{id::kMclr13V, mclr_13v},   {id::kMclrLow, mclr_low},      {id::kClkHigh, clk_high},
            {id::kClkLow, clk_low},     {id::kInOutMode, to_output},   {id::kDataOutHigh, data_high},
            {id::kDataOutLow, data_low}};
}

std::vector<Step> avr_steps(const char* reset_high, const char* reset_low, const char* sck_high, const char* sck_low,
                            const char* mosi_high, const char* mosi_low)
{
    return {{id::kResetHigh, reset_high}, {id::kResetLow, reset_low}, {id::kSckHigh, sck_high},
            {id::kSckLow, sck_low},       {id::kMosiHigh, mosi_high}, {id::kMosiLow, mosi_low}};
}

TEST(TesterAdapterLines, EachAdapterGivesTheChipTheLinesOfEachButton)
{
    // On the AN589 D2 high leaves the data line to its pull-up (DATA=1)
    // until the output mode drives it. The P16PRO's jumper decides which bit
    // of the D3/D4 pair switches Vpp (on while low); behind inverted buffers
    // the chip sees the same as behind plain ones. Kavix2's detection sets
    // the break and clears DTR before every command's own requests.
    const AdapterCase cases[] = {
        {"AN589 based", on_0378(ParallelAdapterKind::An589), "03780013", false, pic_lines,
         pic_steps("13V=1 GND=0 CLK=0 DATA=1", "13V=0 GND=1 CLK=0 DATA=1", "13V=0 GND=1 CLK=1 DATA=1",
                   "13V=0 GND=1 CLK=0 DATA=1", "13V=0 GND=1 CLK=0 DATA=0", "13V=0 GND=1 CLK=0 DATA=1",
                   "13V=0 GND=1 CLK=0 DATA=0")},
        {"P16PRO, Vpp by D3", on_0378(ParallelAdapterKind::P16Pro), "03780023", false, pic_lines,
         pic_steps("13V=0 GND=1 CLK=0 DATA=1", "13V=1 GND=0 CLK=0 DATA=1", "13V=1 GND=0 CLK=1 DATA=1",
                   "13V=1 GND=0 CLK=0 DATA=1", "13V=1 GND=0 CLK=0 DATA=0", "13V=1 GND=0 CLK=0 DATA=1",
                   "13V=1 GND=0 CLK=0 DATA=0")},
        {"P16PRO, Vpp by D4", on_0378(ParallelAdapterKind::P16Pro), "03780024", false, pic_lines,
         pic_steps("13V=1 GND=0 CLK=0 DATA=1", "13V=0 GND=1 CLK=0 DATA=1", "13V=0 GND=1 CLK=1 DATA=1",
                   "13V=0 GND=1 CLK=0 DATA=1", "13V=0 GND=1 CLK=0 DATA=0", "13V=0 GND=1 CLK=0 DATA=1",
                   "13V=0 GND=1 CLK=0 DATA=0")},
        {"P16PRO with inverted buffers, Vpp by D3", on_0378(ParallelAdapterKind::P16ProInverted), "03780033", false,
         pic_lines,
         pic_steps("13V=0 GND=1 CLK=0 DATA=1", "13V=1 GND=0 CLK=0 DATA=1", "13V=1 GND=0 CLK=1 DATA=1",
                   "13V=1 GND=0 CLK=0 DATA=1", "13V=1 GND=0 CLK=0 DATA=0", "13V=1 GND=0 CLK=0 DATA=1",
                   "13V=1 GND=0 CLK=0 DATA=0")},
        {"AVR adapter", on_0378(ParallelAdapterKind::AvrProgramming), "03780003", true, parallel_avr_lines,
         avr_steps("RESET=1 SCK=0 MOSI=1", "RESET=0 SCK=0 MOSI=1", "RESET=0 SCK=1 MOSI=1", "RESET=0 SCK=0 MOSI=1",
                   "RESET=0 SCK=0 MOSI=1", "RESET=0 SCK=0 MOSI=0")},
        {"AVR adapter, PIC interface inverted buffers", on_0378(ParallelAdapterKind::AvrProgramming), "03780033",
         true, parallel_avr_lines,
         avr_steps("RESET=1 SCK=0 MOSI=1", "RESET=0 SCK=0 MOSI=1", "RESET=0 SCK=1 MOSI=1", "RESET=0 SCK=0 MOSI=1",
                   "RESET=0 SCK=0 MOSI=1", "RESET=0 SCK=0 MOSI=0")},
        {"Kavix1, AVR side", on_com1(ComAdapter::Kavix1), "COM10003", true, com1_lines,
         avr_steps("RESET=1 SCK=0 MOSI=0", "RESET=0 SCK=0 MOSI=0", "RESET=0 SCK=1 MOSI=0", "RESET=0 SCK=0 MOSI=0",
                   "RESET=0 SCK=0 MOSI=1", "RESET=0 SCK=0 MOSI=0")},
        {"Kavix2, AVR side", on_com1(ComAdapter::Kavix2), "COM10003", true, com1_lines,
         avr_steps("RESET=1 SCK=1 MOSI=0", "RESET=0 SCK=1 MOSI=1", "RESET=1 SCK=1 MOSI=0", "RESET=1 SCK=0 MOSI=1",
                   "RESET=0 SCK=0 MOSI=1", "RESET=1 SCK=1 MOSI=0")},
        // The PIC side on a COM adapter: MCLR on the break, the clock on RTS,
        // the data line on DTR, as the AVR side uses them.
        {"Kavix1, PIC side", on_com1(ComAdapter::Kavix1), "COM10003", false, com1_lines,
         {{id::kMclr13V, "RESET=0 SCK=0 MOSI=0"},
          {id::kMclrLow, "RESET=1 SCK=0 MOSI=0"},
          {id::kClkHigh, "RESET=0 SCK=1 MOSI=0"},
          {id::kInOutMode, "RESET=0 SCK=1 MOSI=0"},
          {id::kDataOutHigh, "RESET=0 SCK=1 MOSI=1"}}},
        {"Kavix2, PIC side", on_com1(ComAdapter::Kavix2), "COM10003", false, com1_lines,
         {{id::kMclr13V, "RESET=1 SCK=1 MOSI=0"},
          {id::kMclrLow, "RESET=0 SCK=1 MOSI=0"},
          {id::kClkLow, "RESET=1 SCK=0 MOSI=1"},
          {id::kInOutMode, "RESET=1 SCK=0 MOSI=1"},
          {id::kDataOutHigh, "RESET=1 SCK=0 MOSI=1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TesterBench t;
        c.attach(t);
        t.write_settings(c.settings);
        ASSERT_TRUE(t.start());
        if (c.avr_side)
            t.press(id::kAvrSide);
        for (const auto& step : c.steps) {
            SCOPED_TRACE(step.command);
            t.press(step.command);
            EXPECT_EQ(c.seen(t), step.lines);
        }
        EXPECT_TRUE(t.ui.boxes.empty());
    }
}

} // namespace
} // namespace tavrik::sondel
