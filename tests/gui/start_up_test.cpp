// How the window program starts: its command line, a host without any
// port, and the simulated bench with the chip kept in a folder.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "backend/sim_backend.h"
#include "gui/command_line.h"
#include "gui/window_backend.h"
#include "gui/text_conv.h"
#include "gui/window_program.h"
#include "gui_bench.h"
#include "support/other_program.h"
#include "support/page_texts.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using backend::BenchOptions;
using backend::SimAdapter;

// Checks how the window program starts, from parsing its arguments to the exit status of a failed
// start. The parser tests only compare returned options or an error string. The others build a
// GuiProgram, give it the platform of a portless or simulated backend before start(), then press
// controls and read back the recorded message boxes. The last test calls run_window_program
// itself, which shows a real modal box that a timer has to answer.
TEST(GuiCommandLine, TakesOptionsBeforeTheFileAndIgnoresWhatFollowsIt)
{
    // Expected results for one argument list. Parsing stops at the first file name: "a.hex --sim
    // b.hex" gives the file a.hex and leaves sim false. A lone "--" makes the next argument a file
    // even when it starts with dashes. sim_dir is expected to be "tavrik-sim" even in rows without
    // --sim, since that is its default.
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> file;
        bool sim;
        std::string sim_dir;
        std::optional<SimAdapter> adapter;
        std::optional<std::string> part;
    } cases[] = {
        {{}, std::nullopt, false, "tavrik-sim", std::nullopt, std::nullopt},
        {{"a.hex"}, "a.hex", false, "tavrik-sim", std::nullopt, std::nullopt},
        {{"a.hex", "--sim", "b.hex"}, "a.hex", false, "tavrik-sim", std::nullopt, std::nullopt},
        {{"--sim"}, std::nullopt, true, "tavrik-sim", std::nullopt, std::nullopt},
        {{"--sim=/tmp/chip", "x.eep"}, "x.eep", true, "/tmp/chip", std::nullopt, std::nullopt},
        {{"--sim", "--sim-part", "AT90S2313", "--sim-adapter", "kavix1"},
         std::nullopt, true, "tavrik-sim", SimAdapter::Kavix1, "AT90S2313"},
        {{"--sim", "--sim-part=ATtiny12", "--sim-adapter=kavix2", "r.txt"},
         "r.txt", true, "tavrik-sim", SimAdapter::Kavix2, "ATtiny12"},
        {{"--", "--odd name.hex"}, "--odd name.hex", false, "tavrik-sim", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = gui::parse_gui_command_line(c.args);
        // An accepted command line has an empty error. ASSERT ends the test at the first refused
        // row, while the EXPECT lines let one row report several wrong fields.
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.file, c.file);
        EXPECT_EQ(r.options.bench.sim, c.sim);
        EXPECT_EQ(r.options.bench.dir, c.sim_dir);
        EXPECT_EQ(r.options.bench.adapter, c.adapter);
        EXPECT_EQ(r.options.bench.part, c.part);
    }
    EXPECT_TRUE(gui::parse_gui_command_line({"--help"}).options.help);
    EXPECT_TRUE(gui::parse_gui_command_line({"--version"}).options.version);
}

TEST(GuiCommandLine, RefusesWhatItDoesNotUnderstandWithAPlainMessage)
{
    // The error is compared as a whole string, so a change of wording in the parser has to be
    // repeated here. A value that is absent and one that is empty after "=" are both refused.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--simm"}, "unknown option '--simm'"},
        {{"--vers"}, "unknown option '--vers'"},  // names are written in full
        {{"--help=1"}, "option --help takes no value"},
        {{"-x", "a.hex"}, "unknown option '-x'"},
        {{"--sim", "--sim-adapter", "kavix3"}, "unknown adapter 'kavix3' (choose kavix1, kavix2 or none; the tester also takes avr, an589, p16pro "
         "or p16pro-inverted)"},
        {{"--sim", "--sim-adapter"}, "option --sim-adapter needs a value"},
        {{"--sim", "--sim-part"}, "option --sim-part needs a part name"},
        {{"--sim", "--sim-part="}, "option --sim-part needs a part name"},
        {{"--sim="}, "option --sim= needs a folder"},
        {{"--sim-part", "ATmega8"}, "the options --sim-part, --sim-adapter and --sim-fault need --sim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(gui::parse_gui_command_line(c.args).error, c.error);
    }
}

namespace {

// The program on a host without any usable port.
class PortlessProgram : public test::GuiProgram {
public:
    // The base class is constructed first, so the inherited ui already exists when the backend is
    // made from it. The platform is set here because start() comes later.
    PortlessProgram() : host(backend::make_portless_backend(ui)) { platform = host->platform(); }
    // Keeps the backend that platform came from alive as long as the program object.
    std::unique_ptr<backend::ProgramBackend> host;
};

} // namespace

TEST(PortlessHost, TheWindowOpensAndEveryCommandEndsWithItsMessage)
{
    PortlessProgram p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.view().isVisible());
    // Without the port driver only the COM ports are offered: COM2 by default.
    EXPECT_EQ(p.state.PortName, "COM2");
    EXPECT_TRUE(p.view().menu_action(id::kCom2)->isChecked());

    // One command and the box it must end with. menu selects choose() over click(); text is only
    // the beginning of the box's text, while caption is compared whole. The rows run in order on
    // one started program, so a row inherits whatever state the earlier ones left.
    struct Case {
        int id;
        bool menu;
        std::string text;
        std::string caption;
    } cases[] = {
        {id::kCheck, false, "COM-Init-Error!", "Error"},
        {id::kResetRun, false, "COM-Init-Error!", "Error"},
        {id::kRead, false, "COM-Init-Error!", "Error"},
        {id::kWrite, false, "No File selected!", "ERROR!"},
        {id::kVerify, false, "No File selected!", "ERROR!"},
        // Read Signature Bytes shows what the link returned, whatever the connection did.
        {id::kReadSignature, true, "Vendor Code: 00\n", "Info:"},
        {id::kBulkEraseData, true, "COM-Init-Error!", "Error"},
        {id::kCom1, true, "COM-Init-Error!", "Error"},
        {id::kPort0378, true, test::missing_driver_text(), "ERROR!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Emptied for each row, so that back() below can only be a box raised by this row's
        // command.
        p.boxes.clear();
        if (c.menu)
            p.choose(c.id);
        else
            p.click(c.id);
        ASSERT_FALSE(p.boxes.empty());
        // Cuts the shown text to the expected length: for "COM-Init-Error!" the first 15
        // characters count and the reason after them is ignored. A shorter text is left whole and
        // fails to match.
        EXPECT_EQ(p.boxes.back().text.substr(0, c.text.size()), c.text);
        EXPECT_EQ(p.boxes.back().caption, c.caption);
        EXPECT_TRUE(p.view().isVisible());
        EXPECT_FALSE(p.session->finished());
        EXPECT_FALSE(p.view().control(id::kActivityLine)->isEnabled());
    }
    // The parallel port was refused and left unchosen.
    EXPECT_FALSE(p.view().menu_action(id::kPort0378)->isChecked());
}

TEST(PortlessHost, TheComErrorBoxSaysWhyWithItsCaptionWhole)
{
    PortlessProgram p;
    ASSERT_TRUE(p.start());
    p.click(id::kCheck);
    ASSERT_EQ(p.boxes.size(), 1u);
    EXPECT_EQ(p.boxes[0].text, "COM-Init-Error!\n\nThis build of the program has no access to the serial ports.");
    EXPECT_EQ(p.boxes[0].caption, "Error");
    EXPECT_TRUE(p.boxes[0].caption_fits);

    // A box with a short text and a long caption is as wide as its caption too.
    p.ui.message_box("x", "A caption much longer than the text of its box", MsgButtons::Ok, nullptr);
    // The list was not cleared, so the box from the check is still at index 0 and this one is at
    // index 1.
    ASSERT_EQ(p.boxes.size(), 2u);
    EXPECT_TRUE(p.boxes[1].caption_fits);
}

TEST(SimulatedBench, KeepsTheChipInItsFolderFromOneRunToTheNext)
{
    // An odd number of bytes, so the last one fills only half of a 16-bit flash word.
    const std::vector<uint8_t> code{0x12, 0x34, 0x56, 0x78, 0x9A};
    std::string folder;
    {
        // sim takes p.ui, so p is declared first and, as locals are destroyed in reverse order,
        // outlives it.
        test::GuiProgram p;
        folder = p.dir.file("bench").string();
        test::write_file(p.dir.file("a.hex"), test::hex_file(code));
        backend::SimBackend sim(p.ui, backend::BenchPace::Virtual);
        BenchOptions o;
        o.sim = true;
        o.dir = "bench";
        ASSERT_EQ(sim.set_up(o), "");
        sim.hang_target_at(0x378, 0);
        EXPECT_EQ(sim.folder(), std::filesystem::absolute("bench").string());
        p.platform = sim.platform();
        ASSERT_TRUE(p.start());
        // Stores the chip through a hook on the session. The benches below open the folder while
        // sim still exists, so what they find cannot depend on anything done when sim is
        // destroyed.
        p.session->after_command = [&sim] { EXPECT_EQ(sim.save(), ""); };
        // Supplies the path a user would have picked, so File Open gets a.hex without anyone at
        // the dialog.
        p.ui.file_dialog_hook = [&](QFileDialog&) {
            return std::optional<std::string>(p.dir.file("a.hex").string());
        };
        p.choose(id::kFileOpen);
        p.click(id::kWrite);
        // The text after << is evaluated only when the assertion fails, which means boxes has an
        // element for back() to return.
        ASSERT_TRUE(p.boxes.empty()) << p.boxes.back().text;

        // A second bench on the same folder finds the written chip.
        backend::SimBackend again(p.ui, backend::BenchPace::Virtual);
        // o still names no part here, so the ATmega8 is found without being asked for.
        ASSERT_EQ(again.set_up(o), "");
        ASSERT_NE(again.bench().target(), nullptr);
        EXPECT_EQ(again.bench().target()->part().name, "ATmega8");
        for (std::size_t i = 0; i < code.size(); ++i)
            EXPECT_EQ(again.bench().target()->flash()[i], code[i]);

        // --sim-part does not replace a kept chip; the user is told.
        o.part = "AT90S2313";
        backend::SimBackend other(p.ui, backend::BenchPace::Virtual);
        // Asking for a different part is no error: set_up succeeds, the kept ATmega8 stays, and
        // the note must mention the part that was passed over.
        ASSERT_EQ(other.set_up(o), "");
        EXPECT_EQ(other.bench().target()->part().name, "ATmega8");
        EXPECT_NE(other.note().find("AT90S2313"), std::string::npos);
    }
    EXPECT_FALSE(folder.empty());
}

TEST(SimulatedBench, RefusesAnUnknownPartAndHangsAKavixChipOnCom2)
{
    test::GuiProgram p;
    BenchOptions o;
    o.sim = true;
    o.dir = "b";
    o.part = "ATmega9999";
    {
        const auto refused = gui::make_window_backend(o, p.ui, backend::BenchPace::Virtual);
        EXPECT_EQ(refused.backend, nullptr);
        // rfind with position 0 can match only at the start, so this is a "begins with" test; the
        // message goes on with more text, checked next.
        EXPECT_EQ(refused.error.rfind("the simulated bench knows no part 'ATmega9999'", 0), 0u) << refused.error;
        EXPECT_NE(refused.error.find("ATmega8"), std::string::npos);  // the parts it knows
    }
    o.part = "AT90S2313";
    o.adapter = SimAdapter::Kavix2;
    // Unlike the test above, nothing here hangs the chip on a port by hand: the backend made for
    // the Kavix2 adapter must already have it on COM2.
    auto sim = gui::make_window_backend(o, p.ui, backend::BenchPace::Virtual);
    ASSERT_EQ(sim.error, "");
    p.platform = sim.backend->platform();
    ASSERT_TRUE(p.start());
    p.choose(id::kCom2);
    p.click(id::kCheck);
    EXPECT_TRUE(p.boxes.empty()) << p.boxes.back().text;
    const auto texts = p.activity_texts();
    // The detection line may stand anywhere among the activity texts, but "OK" has to be the last.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Kavix2 detected"), texts.end());
    EXPECT_EQ(texts.back(), "OK");
}

TEST(WindowProgram, ABackEndThatCannotBeSetUpIsToldInABoxAndEndsWithStatusOne)
{
    test::GuiProgram p;
    const std::filesystem::path held = p.dir.file("held");
    std::filesystem::create_directories(held);
    // The folder must exist before it is occupied. The object lives to the end of the test, so the
    // folder is still held when its row runs.
    test::OtherProgramIn other(held);
    const std::filesystem::path odd = p.dir.file("odd");
    // Makes chip.ini a directory, so it cannot be read as a file; the call creates the parent
    // folder on the way.
    std::filesystem::create_directories(odd / "chip.ini");
    // says is the beginning of the expected box text. The third row stops after "cannot be used: "
    // because the reason that follows is not compared.
    struct Case {
        std::string dir;
        std::optional<std::string> part;
        std::string says;
    } cases[] = {
        {p.dir.file("new").string(), "ATmega9999", "the simulated bench knows no part 'ATmega9999'"},
        {held.string(), std::nullopt, "another Tavrik is working on the simulated chip in "},
        {odd.string(), std::nullopt, "the simulated chip in " + odd.string() + " cannot be used: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        gui::GuiOptions o;
        o.bench.sim = true;
        o.bench.dir = c.dir;
        o.bench.part = c.part;
        // The box is modal over the whole program: answered as the user would.
        std::vector<std::pair<std::string, std::string>> seen;  // title, text
        // run_window_program does not return while its box is open, so the answer has to come from
        // a timer started beforehand and served by the box's own event loop.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // With no modal widget open the cast gives null and the tick does nothing; the zero
            // interval simply tries again.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Title and text are copied before the click, because the click closes the box.
                seen.emplace_back(gui::to_std(box->windowTitle()), gui::to_std(box->text()));
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        answer.start(0);
        EXPECT_EQ(gui::run_window_program(o, p.ui, backend::BenchPace::Virtual), gui::kExitFailure);
        answer.stop();
        // Exactly one box per failed start; ASSERT also guards the seen[0] reads below.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, "tavrik");
        EXPECT_EQ(seen[0].second.rfind(c.says, 0), 0u) << seen[0].second;
    }
}
