// The programmer's window on the simulated bench, used as a person uses it:
// buttons, check boxes and menus pressed with the mouse, boxes answered,
// and what the window and the chip show afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "build_settings.h"
#include "gui/text_conv.h"
#include "gui_bench.h"
#include "support/page_texts.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using test::GuiBench;

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Index of `s` in `v` (v.size() when absent).
std::size_t index_of(const std::vector<std::string>& v, const std::string& s)
{
    // An absent text counts as later than any present one, so index_of(a) < index_of(b) also holds
    // when only b is missing. The tests therefore check separately that the later text is there.
    return static_cast<std::size_t>(std::find(v.begin(), v.end(), s) - v.begin());
}

// Returns the ids in the order of kPortItems. Comparing the result with a one-element vector
// proves both that this item is checked and that no other port item is.
std::vector<int> checked_port_items(GuiBench& b)
{
    std::vector<int> out;
    for (const auto& p : kPortItems)
        if (b.view().menu_action(p.id)->isChecked())
            out.push_back(p.id);
    return out;
}

// Opens `path` through File > Open, answering the open-file dialog.
void open_file(GuiBench& b, const std::string& path)
{
    // The hook is set just for this one choice and cleared afterwards, so a later dialog is not
    // answered with a stale path. This relies on choose() returning only after the dialog has been
    // answered.
    b.ui.file_dialog_hook = [path](QFileDialog&) { return std::optional<std::string>(path); };
    b.choose(id::kFileOpen);
    b.ui.file_dialog_hook = nullptr;
}

// The window started with a file whose checksum is wrong chosen: Write
// stops at the checksum question.
void start_with_bad_checksum_file(GuiBench& b)
{
    // The bytes of the first record add up to 0x0E (04+00+00+00+01+02+03+04), so its checksum
    // should be 0x100 - 0x0E = F2; the F0 written here makes it wrong. The end record is correct,
    // which leaves the checksum as the only damage.
    test::write_file(b.dir.file("bad.hex"), ":0400000001020304F0\n:00000001FF\n");
    ASSERT_TRUE(b.start());
    open_file(b, b.dir.file("bad.hex").string());
}

} // namespace

TEST(MainWindowOnTheBench, StartsIdleWithTheDeviceListAndTheStoredChoices)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    auto& v = b.view();
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(b.session->finished());

    auto* box = qobject_cast<QComboBox*>(v.control(id::kDeviceBox));
    EXPECT_GT(box->count(), 10);
    EXPECT_EQ(box->currentIndex(), 0);
    // The device box is grey because autodetection is checked; the two always have to be opposite.
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(v.control(id::kActivityLine)->isEnabled());
    EXPECT_FALSE(v.control(id::kCurrentFile)->isEnabled());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(v.control(id::kAutodetection))->isChecked());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(v.control(id::kEraseBeforeWrite))->isChecked());
    // NT family with the port driver: PP 0378 and speed High on a first start.
    EXPECT_EQ(checked_port_items(b), std::vector<int>{id::kPort0378});
    EXPECT_TRUE(v.menu_action(id::kSpeedHigh)->isChecked());
    EXPECT_TRUE(b.boxes.empty());

    // The picture for the documentation: always into the build folder, into
    // docs/ when asked for.
    const QPixmap shot = v.grab();
    ASSERT_FALSE(shot.isNull());
    const QString build_copy =
        QCoreApplication::applicationDirPath() + QStringLiteral("/screenshot-main-window.png");
    EXPECT_TRUE(shot.save(build_copy, "PNG"));
    // An unset variable reads as an empty string, so an ordinary test run leaves the source tree
    // untouched and only the value 1 overwrites the picture in docs.
    if (qEnvironmentVariable("TAVRIK_UPDATE_SCREENSHOT") == QStringLiteral("1")) {
        const auto docs = test::source_dir() / "docs" / "screenshot-main-window.png";
        EXPECT_TRUE(shot.save(QString::fromStdString(docs.string()), "PNG"));
    }
}

TEST(MainWindowOnTheBench, CheckFindsTheAtmega8SelectsItAndShowsOk)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    b.click(id::kCheck);

    // The line of the ATmega8 and the ATmega8A, which share a signature.
    EXPECT_EQ(test::shown_text(b.view(), id::kDeviceBox), "ATmega8/8A");
    // The same text is read through the window model, so the widget and the model are shown to
    // agree on the selection.
    EXPECT_EQ(b.window().combo_text(id::kDeviceBox, b.window().combo_cur_sel(id::kDeviceBox)),
              "ATmega8/8A");
    const auto texts = b.activity_texts();
    // The presence of both texts is asserted around the order check, since a missing OK would have
    // index texts.size() and pass the comparison by itself.
    ASSERT_LT(index_of(texts, "connecting...."), texts.size());
    EXPECT_LT(index_of(texts, "connecting...."), index_of(texts, "OK"));
    ASSERT_LT(index_of(texts, "OK"), texts.size());
    // "OK" was on screen with the line enabled, then the line went grey.
    EXPECT_TRUE(std::any_of(b.activity.begin(), b.activity.end(),
                            [](const test::SeenActivity& a) { return a.text == "OK" && a.enabled; }));
    EXPECT_FALSE(b.view().control(id::kActivityLine)->isEnabled());
    EXPECT_FALSE(b.view().control(id::kDeviceBox)->isEnabled());
    EXPECT_TRUE(b.boxes.empty());
}

TEST(MainWindowOnTheBench, TheAutodetectionBoxEnablesAndDisablesTheDeviceBox)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    QWidget* devices = b.view().control(id::kDeviceBox);
    auto* autodetect = qobject_cast<QCheckBox*>(b.view().control(id::kAutodetection));

    b.click(id::kAutodetection);
    EXPECT_FALSE(autodetect->isChecked());
    EXPECT_TRUE(devices->isEnabled());
    // The state holds the opposite of the check box: unchecking it sets IgnoreDeviceCode, checking
    // it clears the flag again.
    EXPECT_TRUE(b.state.IgnoreDeviceCode);

    b.click(id::kAutodetection);
    EXPECT_TRUE(autodetect->isChecked());
    EXPECT_FALSE(devices->isEnabled());
    EXPECT_FALSE(b.state.IgnoreDeviceCode);

    // Check turns detection back on in the window even when it was off.
    b.click(id::kAutodetection);
    // The box was unchecked by the click just before, so a checked box afterwards can only come
    // from the Check command.
    b.click(id::kCheck);
    EXPECT_TRUE(autodetect->isChecked());
    EXPECT_FALSE(devices->isEnabled());
}

TEST(MainWindowOnTheBench, WriteOfAHexFileShowsWritingThenOkAndProgramsTheChip)
{
    GuiBench b;
    // 17 bytes, one more than fits in a 16-byte record, so the file has a second data record
    // holding only 0x42 and the write has to join the two.
    const std::vector<uint8_t> code{0x0C, 0x94, 0x2A, 0x00, 0xFF, 0xCF, 0x11, 0x24,
                                    0x1F, 0xBE, 0xCF, 0xE5, 0xD4, 0xE0, 0xDE, 0xBF, 0x42};
    test::write_file(b.dir.file("blink.hex"), test::hex_file(code));
    ASSERT_TRUE(b.start());

    std::vector<OpenFileRequest> asked;
    // The expectations run inside the hook, while the dialog exists; the returned path then stands
    // for the user's choice.
    b.ui.file_dialog_hook = [&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Open a File"));
        EXPECT_EQ(d.nameFilters(),
                  QStringList{QStringLiteral("All programmable files (*.hex *.eep readback.txt *.srec *.s19 *.s28 "
                                                  "*.s37 *.mot *.bin *.elf)")});
        EXPECT_TRUE(d.testOption(QFileDialog::HideNameFilterDetails));  // the label only
        EXPECT_EQ(d.fileMode(), QFileDialog::AnyFile);
        return std::optional<std::string>(b.dir.file("blink.hex").string());
    };
    b.choose(id::kFileOpen);
    EXPECT_EQ(test::shown_text(b.view(), id::kCurrentFile), "blink.hex");

    // What the activity line looks like on screen while the run works.
    QImage blank, writing_shown;
    // The init-capture copies the hook already installed before the assignment replaces it.
    // Calling that copy first keeps the earlier recording going, which the checks of
    // activity_texts() below need.
    b.ui.after_repaint = [&, record = b.ui.after_repaint](const gui::DialogView& v) {
        record(v);
        const std::string now = test::shown_text(v, id::kActivityLine);
        // isNull() keeps the first picture of each kind; later repaints with the same text do not
        // replace it.
        if (now.empty() && blank.isNull())
            blank = v.control(id::kActivityLine)->grab().toImage();
        if (now == "writing....." && writing_shown.isNull())
            writing_shown = v.control(id::kActivityLine)->grab().toImage();
    };
    b.activity.clear();
    b.click(id::kWrite);
    ASSERT_FALSE(blank.isNull());
    ASSERT_FALSE(writing_shown.isNull());
    // Different pictures show that the text is really painted on the line, and not merely stored
    // in the widget.
    EXPECT_NE(blank, writing_shown);

    const auto texts = b.activity_texts();
    const std::size_t writing = index_of(texts, "writing.....");
    ASSERT_LT(writing, texts.size()) << "the line never showed writing.....";
    ASSERT_LT(index_of(texts, "OK"), texts.size());
    EXPECT_LT(writing, index_of(texts, "OK"));
    EXPECT_TRUE(b.boxes.empty()) << b.last_box()->text;
    for (std::size_t i = 0; i < code.size(); ++i)
        EXPECT_EQ(b.chip().flash()[i], code[i]) << "byte " << i;
    // The cell right after the 17 code bytes is still erased, so the write did not put other data
    // behind the code.
    EXPECT_EQ(b.chip().flash()[code.size()], 0xFF);

    // The next open-file dialog starts in the current file's folder; Cancel
    // there keeps the current file.
    QString started_in;
    // An empty optional stands for Cancel. The folder is noted during the call, since the dialog
    // is only at hand there.
    b.ui.file_dialog_hook = [&](QFileDialog& d) {
        started_in = d.directory().canonicalPath();
        return std::optional<std::string>();
    };
    b.choose(id::kFileOpen);
    // Both sides are made canonical, so a temporary directory reached through a symbolic link
    // still compares equal.
    EXPECT_EQ(gui::to_std(started_in), std::filesystem::canonical(b.dir.path()).string());
    EXPECT_EQ(test::shown_text(b.view(), id::kCurrentFile), "blink.hex");
    EXPECT_EQ(b.state.CurrentFileName, "blink.hex");
}

TEST(MainWindowOnTheBench, ReadSavesTheDumpWithTheSystemSound)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    b.chip().flash()[0] = 0x5A;
    b.click(id::kRead);
    EXPECT_TRUE(b.boxes.empty()) << b.last_box()->text;
    const auto texts = b.activity_texts();
    // This order check would also pass if the saved message never came; the next line rules that
    // out.
    EXPECT_LT(index_of(texts, "reading....."), index_of(texts, "Readback.txt saved"));
    EXPECT_TRUE(contains(texts, "Readback.txt saved"));
    EXPECT_EQ(b.beeps, 1);
    EXPECT_TRUE(std::filesystem::exists(b.dir.file("Readback.txt")));
}

TEST(MainWindowOnTheBench, VerifyShowsOkForTheSameCodeAndStopsAtAMismatchWhenAsked)
{
    GuiBench b;
    const std::vector<uint8_t> code{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    test::write_file(b.dir.file("v.hex"), test::hex_file(code));
    // The code goes straight into the simulated flash, so this test of Verify does not depend on
    // Write working.
    std::copy(code.begin(), code.end(), b.chip().flash().begin());
    ASSERT_TRUE(b.start());
    open_file(b, b.dir.file("v.hex").string());

    b.click(id::kVerify);
    EXPECT_TRUE(b.boxes.empty()) << b.last_box()->text;
    auto texts = b.activity_texts();
    EXPECT_LT(index_of(texts, "verifying....."), index_of(texts, "OK"));
    EXPECT_TRUE(contains(texts, "OK"));
    EXPECT_EQ(b.beeps, 1);

    // A changed cell: the mismatch box without owner; Cancel stops the run.
    b.chip().flash()[5] = 0x00;
    // The first verify left an OK in the record, which would spoil the check further down that a
    // stopped run shows none.
    b.activity.clear();
    // Without a queued answer the box would get OK, and the verify would carry on past the
    // mismatch.
    b.answer(QMessageBox::Cancel);
    b.click(id::kVerify);
    ASSERT_EQ(b.boxes.size(), 1u);
    EXPECT_EQ(b.boxes[0].caption, "Error");
    EXPECT_TRUE(b.boxes[0].has_cancel);
    EXPECT_FALSE(b.boxes[0].owned_by_main_window);
    texts = b.activity_texts();
    EXPECT_FALSE(contains(texts, "OK"));
    // A stopped run leaves the activity line blank as its last text.
    EXPECT_EQ(texts.back(), "");
    // Still the one sound of the successful verify: the cancelled run added none.
    EXPECT_EQ(b.beeps, 1);
    EXPECT_EQ(b.chip().flash()[5], 0x00);  // a verify writes nothing
}

// A damaged file (a wrong checksum, a copy cut short before its end
// record) gets a question whose default button is Cancel: Enter does not
// write it. Cancel leaves the chip as it was.
TEST(MainWindowOnTheBench, ADamagedFileIsAskedAboutWithCancelTheDefault)
{
    struct Case {
        const char* name;
        const char* file;
        const char* question;
    };
    for (const Case& c : {Case{"wrong checksum", ":0400000001020304F0\n:00000001FF\n", "Checksum wrong, continue!"},
                          Case{"cut short", ":0400000001020304F2\n:0400040005060708DE\n",
                               "The file has no end record (:00000001FF): it stops after line 2, as a copy "
                               "cut short does.\nWrite or verify it all the same?"}}) {
        SCOPED_TRACE(c.name);
        // A new bench for each case gives it an erased chip, an empty list of boxes and its own
        // start directory.
        GuiBench b;
        test::write_file(b.dir.file("damaged.hex"), c.file);
        ASSERT_TRUE(b.start());
        open_file(b, b.dir.file("damaged.hex").string());
        bool cancel_default = false;
        // The default button can only be asked for while the box is open, so the hook keeps the
        // answer in a bool for the check after the click.
        b.during_box = [&](QMessageBox& box) {
            QAbstractButton* by_default = box.defaultButton();
            cancel_default = by_default != nullptr && by_default == box.button(QMessageBox::Cancel);
        };
        b.answer(QMessageBox::Cancel);
        b.click(id::kWrite);
        ASSERT_EQ(b.boxes.size(), 1u);
        EXPECT_EQ(b.boxes[0].caption, "Warning!");
        EXPECT_EQ(b.boxes[0].text, c.question);
        EXPECT_TRUE(b.boxes[0].has_cancel);
        EXPECT_TRUE(cancel_default);
        EXPECT_FALSE(contains(b.activity_texts(), "OK"));
        // The whole flash is compared with a vector of the same size filled with 0xFF, so a single
        // programmed byte anywhere would fail.
        EXPECT_EQ(b.chip().flash(), std::vector<uint8_t>(b.chip().flash().size(), 0xFF));
    }
}

TEST(MainWindowOnTheBench, AFailingCommandShowsTheErrorBoxWithTheOperationsText)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    // The chip is taken away only after the start, so the failure belongs to the Check command
    // alone.
    b.bench.remove_target();
    b.click(id::kCheck);

    ASSERT_EQ(b.boxes.size(), 1u);
    const auto& box = b.boxes[0];
    EXPECT_EQ(box.caption, "Error");
    // rfind with position 0 can match only at the very beginning, so a result of 0 means that the
    // text starts with this heading. The details behind it are searched for separately.
    EXPECT_EQ(box.text.rfind("No Connection!\n\n", 0), 0u) << box.text;
    EXPECT_NE(box.text.find("No echo 53 received"), std::string::npos);
    EXPECT_TRUE(box.has_ok);
    EXPECT_FALSE(box.has_cancel);
    // The failure box belongs to the main window and holds it meanwhile.
    EXPECT_TRUE(box.owned_by_main_window);
    EXPECT_TRUE(box.blocks_main_window);
    EXPECT_FALSE(b.view().control(id::kActivityLine)->isEnabled());
    EXPECT_FALSE(b.session->finished());
}

TEST(MainWindowOnTheBench, Com3WithNothingAttachedSaysSoAndKeepsItsCheckMark)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    // The port exists but has no adapter on it, so choosing it fails for lack of an adapter and
    // not for lack of a port.
    b.bench.set_com_port(3, sim::ComPortState::Present, sim::ComAdapter::None);
    b.choose(id::kCom3);

    ASSERT_NE(b.last_box(), nullptr);
    EXPECT_EQ(b.last_box()->caption, "Error");
    EXPECT_EQ(b.last_box()->text, "No Adaptor found at COM3\n");
    // The mark moves to COM3 although the search failed, and the port chosen before loses its own.
    EXPECT_EQ(checked_port_items(b), std::vector<int>{id::kCom3});
    EXPECT_EQ(b.state.PortName, "COM3");
}

TEST(MainWindowOnTheBench, AKavixAdapterIsReportedForASecond)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    b.bench.connect_com(2, sim::ComAdapter::Kavix2);
    b.choose(id::kCom2);
    EXPECT_TRUE(b.boxes.empty());
    // The message is looked up in the recorded texts because it is shown only for a while; by the
    // time choose() returns, the line is already disabled again.
    EXPECT_TRUE(contains(b.activity_texts(), "Kavix2 detected"));
    EXPECT_EQ(checked_port_items(b), std::vector<int>{id::kCom2});
    EXPECT_FALSE(b.view().control(id::kActivityLine)->isEnabled());
}

TEST(MainWindowOnTheBench, AutodetectionClickedWhileACommandsBoxIsOpenStaysAsItWas)
{
    GuiBench b;
    ASSERT_NO_FATAL_FAILURE(start_with_bad_checksum_file(b));
    auto* autodetection = qobject_cast<QCheckBox*>(b.view().control(id::kAutodetection));
    ASSERT_TRUE(autodetection->isChecked());

    b.during_box = [&](QMessageBox&) {
        b.during_box = nullptr;
        b.click(id::kAutodetection);
    };
    // Cancel ends the Write at its question, so the command is over when the checks below run.
    b.answer(QMessageBox::Cancel);
    b.click(id::kWrite);
    ASSERT_EQ(b.boxes.size(), 1u);

    // The click was not taken: box, model and device box agree.
    EXPECT_TRUE(autodetection->isChecked());
    // The check box and the window model are compared separately: a refused click that still
    // toggled one of them would leave them disagreeing.
    EXPECT_TRUE(b.window().checked(id::kAutodetection));
    EXPECT_FALSE(b.view().control(id::kDeviceBox)->isEnabled());

    // Once the command has ended, the click works.
    b.click(id::kAutodetection);
    EXPECT_FALSE(autodetection->isChecked());
    EXPECT_FALSE(b.window().checked(id::kAutodetection));
    EXPECT_TRUE(b.view().control(id::kDeviceBox)->isEnabled());
}

TEST(MainWindowOnTheBench, ASecondClickDuringACommandStartsNoSecondCommand)
{
    GuiBench b;
    ASSERT_NO_FATAL_FAILURE(start_with_bad_checksum_file(b));
    // Switched on after the start, so the trace holds only what the chip decodes from the clicks
    // below.
    b.enable_trace_of_chip();

    // While the checksum question is open, the user clicks Check and Read
    // and closes the window; then declines the question.
    bool window_usable = false;
    b.during_box = [&](QMessageBox&) {
        // Measured while the question is open: the main window is enabled and no modal widget
        // blocks it. The clicks that follow can therefore reach the window, and it is the program
        // that has to turn them down, not Qt.
        window_usable = b.view().isEnabled() && QApplication::activeModalWidget() == nullptr;
        b.during_box = nullptr;
        b.click(id::kCheck);
        b.click(id::kRead);
        b.view().close();
    };
    b.answer(QMessageBox::Cancel);
    b.activity.clear();
    b.click(id::kWrite);

    ASSERT_EQ(b.boxes.size(), 1u);
    EXPECT_EQ(b.boxes[0].text, "Checksum wrong, continue!");
    EXPECT_EQ(b.boxes[0].caption, "Warning!");
    EXPECT_TRUE(b.boxes[0].has_cancel);
    EXPECT_FALSE(b.boxes[0].owned_by_main_window);
    EXPECT_TRUE(window_usable);
    // Nothing reached the chip and nothing was reported done.
    EXPECT_FALSE(contains(b.activity_texts(), "connecting...."));
    EXPECT_FALSE(contains(b.activity_texts(), "OK"));
    // An empty trace is stronger than the missing texts: neither the declined Write nor the clicks
    // on Check and Read sent the chip an instruction.
    EXPECT_TRUE(b.instructions_seen().empty());
    EXPECT_FALSE(std::filesystem::exists(b.dir.file("Readback.txt")));
    // The close asked for during the command was refused and not put off, as the window is still
    // open after the command has ended.
    EXPECT_TRUE(b.view().isVisible());
    EXPECT_FALSE(b.session->finished());

    // Afterwards the window works as before.
    b.click(id::kCheck);
    // The record had no OK a few lines above, so this one comes from the new Check.
    EXPECT_TRUE(contains(b.activity_texts(), "OK"));
}

TEST(MainWindowOnTheBench, HelpAndTheNewVersionsPageOpenThroughTheDesktop)
{
    GuiBench b;
    // The start directory is set up with tavrik.ini, so the help page has to be put there before
    // Help can open it.
    std::filesystem::copy_file(test::source_dir() / "data" / "tavrik-hlp.htm",
                               b.dir.file("tavrik-hlp.htm"));
    ASSERT_TRUE(b.start());
    b.choose(id::kHelpTopics);
    b.choose(id::kNewVersion);
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(b.opened_urls.size(), 2u);
    const QUrl help(gui::to_qstring(b.opened_urls[0]));
    EXPECT_TRUE(help.isLocalFile());
    EXPECT_EQ(std::filesystem::path(gui::to_std(help.toLocalFile())),
              std::filesystem::canonical(b.dir.file("tavrik-hlp.htm")));
    // No ProjectPage line in the shipped tavrik.ini: the help page at its
    // section on new versions, a section the page has.
    EXPECT_EQ(b.opened_urls[1], test::new_versions_target(help.toLocalFile().toStdString()));
    // The section is checked only in a build whose TAVRIK_MAKER_PAGE is empty; with a page set
    // there, the target need not be a local file.
    if (std::string(TAVRIK_MAKER_PAGE).empty()) {
        const QUrl section(gui::to_qstring(b.opened_urls[1]), QUrl::StrictMode);
        EXPECT_TRUE(section.isLocalFile());
        EXPECT_EQ(section.fragment(), QStringLiteral("new-versions"));
        EXPECT_NE(test::read_file(b.dir.file("tavrik-hlp.htm")).find("id=\"new-versions\""), std::string::npos);
    }
    EXPECT_TRUE(b.boxes.empty());
    // A ProjectPage line added to tavrik.ini names the page opened.
    test::write_file(b.dir.file("tavrik.ini"), "ProjectPage=https://project.test/tavrik\r\n" +
                                                   test::read_file(b.dir.file("tavrik.ini")));
    // The program is still running, so this also shows that a changed tavrik.ini takes effect
    // without a restart.
    b.choose(id::kNewVersion);
    ASSERT_EQ(b.opened_urls.size(), 3u);
    EXPECT_EQ(b.opened_urls[2], "https://project.test/tavrik");
    EXPECT_TRUE(b.boxes.empty());

    b.choose(id::kAbout);
    ASSERT_EQ(b.boxes.size(), 1u);
    EXPECT_EQ(b.boxes[0].caption, "Tavrik  V3.1");
    EXPECT_EQ(b.boxes[0].text, credits_text());
    EXPECT_FALSE(b.boxes[0].owned_by_main_window);
    EXPECT_FALSE(b.boxes[0].blocks_main_window);

    std::filesystem::remove(b.dir.file("tavrik-hlp.htm"));
    b.choose(id::kHelpTopics);
    // The count stays at three: with the help page removed, the command shows a box and hands
    // nothing to the desktop.
    EXPECT_EQ(b.opened_urls.size(), 3u);
    ASSERT_NE(b.last_box(), nullptr);
    EXPECT_EQ(b.last_box()->text, "tavrik-hlp.htm not found!");
    EXPECT_EQ(b.last_box()->caption, "Error");
}

TEST(MainWindowOnTheBench, ClosingTheWindowEndsTheProgramAndStoresThePort)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    b.view().close();
    EXPECT_TRUE(b.session->finished());
    EXPECT_EQ(b.finished_calls, 1);
    EXPECT_FALSE(b.view().isVisible());
    // The file starts with the port address as four characters, here that of the parallel port
    // checked on a first start.
    EXPECT_EQ(test::read_file(b.dir.file("tavrik.cfg")).substr(0, 4), "0378");

    // Nothing reaches the program after its end.
    b.view().show();
    // The window is shown again so that the click has something to land on; the ended session must
    // ignore it, leaving finished_calls at one and the chip unasked.
    b.click(id::kCheck);
    EXPECT_EQ(b.finished_calls, 1);
    EXPECT_TRUE(b.activity_texts().empty() || !contains(b.activity_texts(), "connecting...."));
}

TEST(MainWindowOnTheBench, ExitFromTheFileMenuEndsTheProgram)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    // A first start has the speed High, so choosing another one makes sure that the stored digit
    // comes from this choice.
    b.choose(id::kSpeedVeryLow);
    b.choose(id::kFileExit);
    EXPECT_TRUE(b.session->finished());
    EXPECT_FALSE(b.view().isVisible());
    const std::string cfg = test::read_file(b.dir.file("tavrik.cfg"));
    // Position 6 is read next, so the file needs at least seven characters. That position holds
    // the speed, and '0' stands for the very low one.
    ASSERT_GE(cfg.size(), 7u);
    EXPECT_EQ(cfg[6], '0');
}

TEST(MainWindowOnTheBench, AFileArgumentIsWrittenAndTheProgramEnds)
{
    GuiBench b;
    test::write_file(b.dir.file("x.hex"), test::hex_file({0xAA, 0x55, 0x01, 0x02}));
    // With a file argument the whole run happens inside start(): on return the chip is written,
    // the window is hidden and the session has finished, with no click needed.
    ASSERT_TRUE(b.start(b.dir.file("x.hex").string()));
    EXPECT_TRUE(b.session->finished());
    EXPECT_EQ(b.finished_calls, 1);
    EXPECT_FALSE(b.view().isVisible());
    // The first and the last of the four bytes are checked, so a write cut short would show.
    EXPECT_EQ(b.chip().flash()[0], 0xAA);
    EXPECT_EQ(b.chip().flash()[3], 0x02);
}

TEST(MainWindowOnTheBench, AVerifyLetPastItsMismatchesEndsWithHowManyBytesDifferAndWhere)
{
    // The two cases cover both wordings of the summary: several bytes with the first and last
    // address, and a single byte with just one address.
    struct Case {
        std::vector<std::size_t> changed;  // byte addresses changed on the chip
        std::string summary;
    } cases[] = {
        {{0x05, 0x20, 0x41},
         "3 bytes differ between the chip's FLASH and the file: the first at byte 0x0005, the last at "
         "byte 0x0041."},
        {{0x33}, "1 byte differs between the chip's FLASH and the file: at byte 0x0033."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        GuiBench b;
        // 0x50 bytes with the values 0x01 to 0x50, each one more than its address. None is 0x00,
        // so setting a cell to 0x00 always makes a mismatch: address 0x20 should hold 0x21.
        std::vector<uint8_t> code(0x50);
        for (std::size_t i = 0; i < code.size(); ++i)
            code[i] = static_cast<uint8_t>(i + 1);
        test::write_file(b.dir.file("v.hex"), test::hex_file(code));
        std::copy(code.begin(), code.end(), b.chip().flash().begin());
        for (std::size_t at : c.changed)
            b.chip().flash()[at] = 0x00;
        ASSERT_TRUE(b.start());
        open_file(b, b.dir.file("v.hex").string());

        b.click(id::kVerify);  // every mismatch box answered OK
        // One box for each changed byte plus the summary at the end: four boxes in the first case,
        // two in the second.
        ASSERT_EQ(b.boxes.size(), c.changed.size() + 1);
        for (std::size_t i = 0; i < c.changed.size(); ++i)
            EXPECT_EQ(b.boxes[i].text.rfind("Verify failed at Adr: ", 0), 0u) << b.boxes[i].text;
        EXPECT_EQ(b.boxes.back().text, c.summary);
        EXPECT_EQ(b.boxes.back().caption, "Verify");
        // Letting every mismatch pass does not turn the verify into a success, so OK must not
        // appear on the line.
        EXPECT_FALSE(contains(b.activity_texts(), "OK"));
    }
}
