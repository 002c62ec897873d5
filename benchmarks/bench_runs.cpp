// Whole programming runs on the simulated bench, in device time: a full
// FLASH image written and verified on an ATmega8 (page mode) and on an
// AT90S2313 (byte mode). Each run is set beside the time that the bit clocks
// of the instructions the run cannot do without, plus the waits it must
// make, alone require; the ratio is the program's own overhead on top.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "avr/connection.h"
#include "avr/instructions.h"
#include "runs/image_state.h"
#include "runs/runs.h"
#include "dialog/dialog_model.h"
#include "support/headless_ui.h"
#include "support/temp_dir.h"
#include "bench/host/bench.h"
#include "tavrik/app/window_reporter.h"
#include "tavrik/resources/main_window.h"

namespace {

using namespace tavrik;

struct PartUnderTest {
    const char* name;
    const char* device_line;  // the part's line of the device list
};

constexpr PartUnderTest kMega8{"ATmega8", "ATmega8\t\t1E9307\t8192\t32\t0\t1\tP:5\t512\n"};
constexpr PartUnderTest kS2313{"AT90S2313", "AT90S2313\t1E9101\t2048\t0\t0\t0\tB:0\t128\n"};

// A full image of random bytes as HEX records of 16 bytes with an end record.
std::string hex_image(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char buf[8];
    for (std::size_t a = 0; a < bytes.size(); a += 16) {
        unsigned sum = 16 + static_cast<unsigned>((a >> 8 & 0xFF) + (a & 0xFF));
        std::snprintf(buf, sizeof buf, ":10%04X", static_cast<unsigned>(a));
        out += buf;
        out += "00";
        for (std::size_t i = a; i < a + 16; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
            out += buf;
            sum += bytes[i];
        }
        std::snprintf(buf, sizeof buf, "%02X\n", (256 - sum % 256) % 256);
        out += buf;
    }
    return out + ":00000001FF\n";
}

// What the run must spend whatever the program does: the bit clocks of the
// instructions it cannot leave out, and the waits it must make.
struct MandatedCost {
    uint64_t instructions = 0;
    uint64_t wait_ms = 0;
};

MandatedCost mandated_cost(const std::vector<uint8_t>& image, const ImageState& s)
{
    MandatedCost c;
    if (s.PageMode) {
        c.instructions += image.size();  // one load per byte
        const uint64_t pages = image.size() / 2 / static_cast<uint64_t>(s.PageWords);
        c.instructions += pages;         // one page write each
        c.wait_ms += pages * 40;
    } else {
        for (uint8_t b : image) {
            if (b == 0xFF) {
                c.instructions += 1;     // the read that finds it equal
                continue;
            }
            c.instructions += 3;         // read, write, one read-back
            c.wait_ms += b == 0x7F ? 20 : 10;
        }
    }
    c.instructions += image.size();      // the verify pass reads every byte
    return c;
}

// At `speed_level` (2 Normal, the link's default; 3 High, the window's with
// the port driver).
void BM_WriteAndVerifyFullImage(benchmark::State& state, PartUnderTest part, int speed_level)
{
    double device_ns = 0, clocks_ns = 0, waits_ns = 0, instructions = 0, mandated_instructions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The run makes it the current folder; removed, it gives back the one before.
        test::TempDir folder;
        std::ofstream(folder.file("tavrik.ini")) << part.device_line;
        sim::Bench bench;
        sim::AvrTarget& chip = bench.insert_target(part.name);
        bench.connect_parallel(0x378);
        HeadlessUi ui;
        Platform platform = bench.platform(ui);
        DialogModel window(main_window_resource());
        window.set_checked(id::kAutodetection, true);
        ImageState s;
        s.platform = &platform;
        DialogModel* shown_window = &window;
        WindowReporter reporter(shown_window, s.platform);
        s.reporter = &reporter;
        s.device_choice = &reporter;
        s.StartDirectory = folder.str();
        s.PortName = "0378";
        s.SpeedLevel = speed_level;
        s.PortDriverModule = platform.os->load_port_driver("DLPORTIO.dll");
        s.PortDriverLoaded = s.PortDriverModule != nullptr;
        if (connect_target(s) != 0) {
            state.SkipWithError(s.ErrorText.c_str());
            break;
        }
        std::mt19937 random(2313);
        std::vector<uint8_t> image(chip.flash().size());
        for (auto& b : image)
            b = static_cast<uint8_t>(random());
        std::ofstream(folder.file("image.hex"), std::ios::binary) << hex_image(image);
        s.CurrentFilePath = folder.file("image.hex").string();
        s.CurrentFileName = "image.hex";

        // The time one instruction's 32 bit clocks take on this link.
        const uint64_t probe_start = bench.clock().now_ns();
        constexpr int kProbe = 256;
        for (int i = 0; i < kProbe; ++i)
            read_flash(s, 0, false);
        const double instruction_ns = static_cast<double>(bench.clock().now_ns() - probe_start) / kProbe;
        const uint64_t seen_before = chip.instructions_seen();
        state.ResumeTiming();

        const uint64_t start = bench.clock().now_ns();
        s.VerifyOnly = false;
        const int written = program_file(s);
        s.VerifyOnly = true;
        const int verified = written == 0 ? program_file(s) : written;
        const uint64_t took = bench.clock().now_ns() - start;

        state.PauseTiming();
        if (written != 0 || verified != 0 || chip.flash() != image) {
            state.SkipWithError(("run failed: " + s.ErrorText).c_str());
            break;
        }
        const MandatedCost cost = mandated_cost(image, s);
        device_ns += static_cast<double>(took);
        clocks_ns += static_cast<double>(cost.instructions) * instruction_ns;
        waits_ns += static_cast<double>(cost.wait_ms) * 1e6;
        instructions += static_cast<double>(chip.instructions_seen() - seen_before);
        mandated_instructions += static_cast<double>(cost.instructions);
        state.ResumeTiming();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    const double mandated_ns = clocks_ns + waits_ns;
    state.counters["device_s"] = benchmark::Counter(device_ns / 1e9, avg);
    state.counters["clocks_s"] = benchmark::Counter(clocks_ns / 1e9, avg);
    state.counters["waits_s"] = benchmark::Counter(waits_ns / 1e9, avg);
    state.counters["mandated_s"] = benchmark::Counter(mandated_ns / 1e9, avg);
    // Waits are counted at their nominal length; a wait on the 1 ms tick ends
    // between n - 1 and n ms, so a run without any overhead comes out a little below 1.
    state.counters["ratio"] = mandated_ns > 0 ? device_ns / mandated_ns : 0;
    state.counters["instructions"] = benchmark::Counter(instructions, avg);
    state.counters["mandated_instr"] = benchmark::Counter(mandated_instructions, avg);
}

BENCHMARK_CAPTURE(BM_WriteAndVerifyFullImage, ATmega8_page_mode, kMega8, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_WriteAndVerifyFullImage, ATmega8_page_mode_high_speed, kMega8, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_WriteAndVerifyFullImage, AT90S2313_byte_mode, kS2313, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
