// --trace in the window program: the option on its command line, the lines
// of a Check pressed in the window recorded on the bench, the chip's log
// beside the dump.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "gui/command_line.h"
#include "gui/text_conv.h"
#include "gui/window_backend.h"
#include "gui/window_program.h"
#include "gui_bench.h"
#include "support/vcd_reader.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

// Drives the window program on a simulated bench with --trace and reads the dump and the chip log
// back from disk. The first test works a window by hand: parse the arguments, make the backend,
// start the window on the backend's platform, click Check, flush, read, end the trace. The second
// hands the parsed options to run_window_program, which runs to its end by itself, and reads the
// files afterwards. Both tie dump to log by one sum: 32 rises of MISO_SAMPLE for an instruction of
// four bytes.
TEST(WindowTrace, ACheckClickedInTheWindowIsRecordedWithTheChipsLog)
{
    // A port_item of 0 leaves the port as the program starts with it; the serial adapter needs
    // COM2 chosen before the Check.
    struct Case {
        const char* adapter;  // --sim-adapter, or empty: the parallel adapter at PP 0378
        int port_item;
    } cases[] = {{"", 0}, {"kavix2", id::kCom2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adapter);
        test::GuiProgram p;
        const std::string vcd = p.dir.file("window.vcd").string();
        std::vector<std::string> args{"--sim=" + p.dir.file("chip").string(), "--trace", vcd};
        if (*c.adapter)
            args.insert(args.end(), {"--sim-adapter", c.adapter});
        const auto parsed = gui::parse_gui_command_line(args);
        ASSERT_EQ(parsed.error, "");
        auto sim = gui::make_window_backend(parsed.options.bench, p.ui, backend::BenchPace::Virtual);
        ASSERT_EQ(sim.error, "");
        // The window has to start on the simulated bench's platform, so this comes before start().
        p.platform = sim.backend->platform();
        ASSERT_TRUE(p.start());
        if (c.port_item)
            p.choose(c.port_item);
        p.click(id::kCheck);
        // The streamed text is evaluated only when the assertion fails, so back() is not called on
        // an empty list.
        ASSERT_TRUE(p.boxes.empty()) << p.boxes.back().text;
        EXPECT_EQ(sim.backend->flush_trace(), "");

        // After the command the files hold the whole Check, before the program ends.
        const test::VcdDump d = test::read_vcd(test::read_file(vcd));
        ASSERT_EQ(d.error, "");
        // RTS is a serial line, so the dump has it in the kavix2 case and must not have it in the
        // parallel one.
        EXPECT_EQ(d.has("RTS"), *c.adapter != '\0');
        // One Programming Enable and three signature reads make four instructions of 32 bits: 128
        // samples.
        EXPECT_EQ(d.rises("MISO_SAMPLE").size(), 4u * 32u);
        const std::string log = test::read_file(p.dir.file("window.chip.txt"));
        std::size_t signature_reads = 0;
        // The next search starts one past the last hit; from the hit itself it would find the same
        // place forever.
        for (auto at = log.find("Read Signature Byte"); at != std::string::npos;
             at = log.find("Read Signature Byte", at + 1))
            ++signature_reads;
        EXPECT_EQ(signature_reads, 3u) << log;
        EXPECT_NE(log.find("AC 53 FF FF > -- AC 53 FF Programming Enable"), std::string::npos) << log;
        EXPECT_EQ(sim.backend->end_trace(), "");
    }
}

TEST(WindowTrace, AFileWrittenAtOnceIsTracedToTheEndAndATraceThatIsNoFileFailsTheProgram)
{
    test::GuiProgram p;
    test::write_file(p.dir.file("a.hex"), test::hex_file({0x12, 0x34, 0x56, 0x78}));
    const bool has_full = std::filesystem::exists("/dev/full");
    if (has_full)
        std::filesystem::create_symlink("/dev/full", p.dir.file("full.vcd"));
    // A device is no trace file: it is refused in a box before the window opens.
    struct Case {
        std::string vcd;
        int status;
        std::string box;
    } cases[] = {{"written.vcd", 0, ""},
                 {"full.vcd", gui::kExitFailure,
                  "the trace file 'full.vcd' is not a regular file (a FIFO, a device or a folder) and is left as it is"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vcd);
        // Without /dev/full there is no link to trace into, so this case is left out.
        if (c.status != 0 && !has_full)
            continue;
        const auto parsed = gui::parse_gui_command_line(
            {"--sim=" + p.dir.file("chip").string(), "--trace", c.vcd, "a.hex"});
        ASSERT_EQ(parsed.error, "");
        std::vector<std::string> boxes;
        QTimer answer;
        // run_window_program does not return while a modal box is open, so the box is answered
        // from inside the event loop: the timer keeps its text, then accepts it.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(gui::to_std(box->text()));
                box->accept();
            }
        });
        // With an interval of 0 the timer fires on every pass of the event loop, the box's own
        // loop included.
        answer.start(0);
        EXPECT_EQ(gui::run_window_program(parsed.options, p.ui, backend::BenchPace::Virtual),
                  c.status);
        answer.stop();
        if (c.box.empty())
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        else
            EXPECT_EQ(boxes, std::vector<std::string>{c.box});
        EXPECT_EQ(p.boxes.size(), 0u);
    }
    // The program ended after the write: the dump and the log hold it to the end.
    const test::VcdDump d = test::read_vcd(test::read_file(p.dir.file("written.vcd")));
    ASSERT_EQ(d.error, "");
    const std::string log = test::read_file(p.dir.file("written.chip.txt"));
    EXPECT_NE(log.find("Write Program Memory"), std::string::npos) << log;
    EXPECT_NE(log.find("Read Program Memory"), std::string::npos) << "the verify: " << log;
    std::size_t instructions = 0;
    // A log line has " > " between the bytes sent and the bytes returned, so counting it counts
    // instructions without fixing how many the write and verify take.
    for (auto at = log.find(" > "); at != std::string::npos; at = log.find(" > ", at + 1))
        ++instructions;
    EXPECT_EQ(d.rises("MISO_SAMPLE").size(), 32u * instructions);
}
