// The tester's window on screen: Sondel on the simulated bench with the
// pin panel beside it, used through its real widgets on the offscreen
// screen, and pictured for the documentation.
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include "bench/host/bench.h"
#include "gui/dialog_view.h"
#include "gui/qt_ui.h"
#include "gui/sondel/pin_panel.h"
#include "gui/sondel/tester_backend.h"
#include "gui/sondel/tester_session.h"
#include "gui/text_conv.h"
#include "gui_bench.h"
#include "sondel/resources/ids.h"
#include "sondel/tester_app.h"
#include "support/temp_dir.h"

namespace tavrik {
namespace {

namespace sid = sondel::id;

// A radio button reacts to clicks on its circle and its text.
void click_radio(QRadioButton* b)
{
    // The casts that callers use give null for a control that is missing or no radio button. The
    // ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_NE(b, nullptr);
    QStyleOptionButton opt;
    opt.initFrom(b);
    // The widget can be wider than its circle and text, so its own centre might miss both. The
    // style is asked where it draws the circle, which holds for whichever style is in use.
    const QRect circle = b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b);
    QTest::mouseClick(b, Qt::LeftButton, {}, circle.center());
}

void save_screenshot(const QPixmap& shot, const char* name)
{
    ASSERT_FALSE(shot.isNull());
    // This copy goes beside the test program on each run; the picture under docs is replaced only
    // when the environment variable is set to 1.
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/") + QString::fromLatin1(name),
                          "PNG"));
    if (qEnvironmentVariable("TAVRIK_UPDATE_SCREENSHOT") == QStringLiteral("1")) {
        const auto docs = test::source_dir() / "docs" / name;
        EXPECT_TRUE(shot.save(QString::fromStdString(docs.string()), "PNG"));
    }
}

// Sondel as its main program builds it, on the bench's virtual clock:
// the options' back end, the pin panel, the session.
struct SondelOnScreen : test::WithQtApp {
    // The order of the steps matters: the settings file is there before the program starts, the
    // message box hook is set before anything can raise a box, and the panel exists before the
    // hooks that refresh it. An empty settings string writes no file.
    explicit SondelOnScreen(std::vector<std::string> args, const std::string& settings = "")
    {
        if (!settings.empty())
            test::write_file(dir.file("sondel.cfg"), settings);
        const auto parsed = gui::parse_sondel_command_line(args);
        // ASSERT macros cannot be used in a constructor, so a failure here is recorded and
        // construction goes on.
        EXPECT_EQ(parsed.error, "");
        choice = gui::make_tester_backend(parsed.options, ui, backend::BenchPace::Virtual);
        EXPECT_EQ(choice.error, "");
        // Notes each box as title and text, such as "Error: No Adapter found at COM2\n", and
        // clicks OK so that the box does not wait for a user.
        ui.message_box_hook = [this](QMessageBox& box) {
            boxes.push_back(gui::to_std(box.windowTitle()) + ": " + gui::to_std(box.text()));
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        };
        EXPECT_TRUE(sondel::process_start(state, choice.backend->platform()));
        panel = std::make_unique<gui::PinPanel>(*choice.bench, choice.place);
        // The panel is refreshed at repaints and again after each command, so a test can read a
        // level straight after a click.
        ui.after_repaint = [this](const gui::DialogView&) { panel->refresh(); };
        session = std::make_unique<gui::TesterSession>(state, ui);
        session->after_command = [this] { panel->refresh(); };
        panel->show();
        session->open();
    }
    // Members are destroyed in reverse order of declaration, so boxes would go before session.
    // Ending the session first keeps everything the hooks refer to alive while it closes.
    ~SondelOnScreen() { session.reset(); }

    gui::DialogView& view() { return *session->view(); }
    // Gives null when the control is not a radio button; click_radio checks for that, while tests
    // that use the pointer directly rely on the id being right.
    QRadioButton* radio(int id) { return qobject_cast<QRadioButton*>(view().control(id)); }
    // The level the pin panel shows on `line` once the radio button `id` is clicked.
    std::string level_after_clicking(int id, const char* line)
    {
        click_radio(radio(id));
        return panel->shown_level(line);
    }
    sim::Bench& bench() { return *choice.bench; }
    std::string field() { return gui::to_std(qobject_cast<QLineEdit*>(view().control(sid::kInterfaceField))->text()); }

    test::TempDir dir;
    gui::QtUi ui;
    // Declared ahead of the state, the panel and the session, which are set up from its platform
    // and bench, so that it is destroyed after them.
    gui::TesterBackendChoice choice;
    sondel::TesterState state;
    std::unique_ptr<gui::PinPanel> panel;
    std::unique_ptr<gui::TesterSession> session;
    std::vector<std::string> boxes;
};

TEST(SondelOnScreen, DrivesAP16ProLineByLineAndThePanelFollows)
{
    SondelOnScreen s({"--sim", "--sim-adapter", "p16pro"}, "03780023");
    EXPECT_EQ(s.view().windowTitle().toStdString().rfind("Sondel", 0), 0u);
    EXPECT_TRUE(s.radio(sid::kPicSide)->isChecked());
    EXPECT_FALSE(s.radio(sid::kResetHigh)->isEnabled());
    // Data-out stays locked until the In/Out button is clicked further down.
    EXPECT_FALSE(s.radio(sid::kDataOutHigh)->isEnabled());
    EXPECT_TRUE(s.view().menu_action(sid::kPort0378)->isChecked());
    // The stored P16PRO answered its silent probe: no box.
    EXPECT_TRUE(s.boxes.empty());

    click_radio(s.radio(sid::kClkHigh));
    EXPECT_TRUE(s.radio(sid::kClkHigh)->isChecked());
    EXPECT_EQ(s.panel->shown_level("CLK"), "high");
    // Choosing 13 V for MCLR also takes the mark off Clk high, which was set just before.
    click_radio(s.radio(sid::kMclr13V));
    EXPECT_TRUE(s.radio(sid::kMclr13V)->isChecked());
    EXPECT_FALSE(s.radio(sid::kClkHigh)->isChecked());
    // Vpp by D3 on a P16PRO: D3 = 0, D4 = 1.
    EXPECT_EQ(s.panel->shown_level("Vpp pair D3"), "low");
    EXPECT_EQ(s.panel->shown_level("Vpp pair D4"), "high");

    // A plain radio button shows only what the program sets.
    click_radio(s.radio(sid::kDataInLow));
    EXPECT_FALSE(s.radio(sid::kDataInLow)->isChecked());
    // The PIC pulls its data line low: Read Data-in shows it.
    click_radio(s.panel->input_switch(2));
    QTest::mouseClick(s.view().control(sid::kReadDataIn), Qt::LeftButton);
    EXPECT_TRUE(s.radio(sid::kDataInLow)->isChecked());
    // Position 2 of the switch makes the line read low and position 0 makes it read high. The
    // button is clicked after each change, because it is the click that samples the line.
    click_radio(s.panel->input_switch(0));
    QTest::mouseClick(s.view().control(sid::kReadDataIn), Qt::LeftButton);
    EXPECT_TRUE(s.radio(sid::kDataInHigh)->isChecked());

    QTest::mouseClick(s.view().control(sid::kInOutMode), Qt::LeftButton);
    // A disabled radio button ignores clicks, so the level checks below would mean nothing if this
    // failed.
    ASSERT_TRUE(s.radio(sid::kDataOutLow)->isEnabled());
    // Low and then high are both tried, so a line stuck at one level fails one of the two checks.
    EXPECT_EQ(s.level_after_clicking(sid::kDataOutLow, "DATA"), "low");
    EXPECT_EQ(s.level_after_clicking(sid::kDataOutHigh, "DATA"), "high");
    EXPECT_TRUE(s.radio(sid::kDataOutHigh)->isChecked());
    EXPECT_FALSE(s.radio(sid::kDataOutLow)->isChecked());

    // The picture for the documentation: the window with the panel beside it.
    const QPixmap window = s.view().grab();
    const QPixmap panel = s.panel->grab();
    // Room for both pictures side by side with a gap of 12 pixels, as high as the taller one:
    // widths of 400 and 300 would give 712.
    QPixmap both(window.width() + 12 + panel.width(), std::max(window.height(), panel.height()));
    // A new pixmap has undefined content, so it is filled first. The slightly darker colour stays
    // visible in the gap and below the shorter picture.
    both.fill(s.view().palette().color(QPalette::Window).darker(115));
    QPainter p(&both);
    p.drawPixmap(0, 0, window);
    p.drawPixmap(window.width() + 12, 0, panel);
    // The painter has to let go of the pixmap before it is saved.
    p.end();
    save_screenshot(both, "screenshot-sondel-window.png");

    QTest::mouseClick(s.view().control(sid::kExit), Qt::LeftButton);
    EXPECT_TRUE(s.session->finished());
    // Nothing in this test chose another port or interface, so the settings read the same after
    // Exit as at the start.
    EXPECT_EQ(test::read_file(s.dir.file("sondel.cfg")), "03780023");
}

TEST(SondelOnScreen, TheInterfaceDialogAppliesItsChoicesAndConfirmsOnOk)
{
    // The stored settings and the simulated adapter name different ports, so choosing PP 0278 is a
    // real change. The boxes are not cleared on the way, so the check for none further down covers
    // the start as well.
    SondelOnScreen s({"--sim", "--sim-adapter", "an589", "--sim-port", "0278"}, "03780003");
    // The checks inside the hook run only if the dialog opens; this flag keeps the test from
    // passing without them.
    bool opened = false;
    s.ui.dialog_hook = [&](gui::DialogView& d) {
        opened = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Parallelport Interface"));
        EXPECT_EQ(d.parentWidget(), &s.view());
        auto* vpp = qobject_cast<QRadioButton*>(d.control(sid::kVppD3));
        // With the AN589 chosen, the Vpp choice is locked but keeps its mark. Changing to the
        // inverted P16PRO unlocks it, and going back to the AN589 locks it again.
        EXPECT_FALSE(vpp->isEnabled());
        EXPECT_TRUE(vpp->isChecked());
        click_radio(qobject_cast<QRadioButton*>(d.control(sid::kP16ProInverted)));
        EXPECT_TRUE(vpp->isEnabled());
        click_radio(qobject_cast<QRadioButton*>(d.control(sid::kAn589)));
        EXPECT_FALSE(vpp->isEnabled());
        EXPECT_TRUE(qobject_cast<QRadioButton*>(d.control(sid::kAn589))->isChecked());
        EXPECT_FALSE(qobject_cast<QRadioButton*>(d.control(sid::kP16ProInverted))->isChecked());
        // The picture has to be taken before the click on OK, which ends the dialog.
        save_screenshot(d.grab(), "screenshot-sondel-interface.png");
        QTest::mouseClick(d.control(sid::kOk), Qt::LeftButton);
    };
    test::choose_menu(s.view(), sid::kPort0278);
    EXPECT_TRUE(opened);
    // The interface is kept as a character, not a number: '1' for the AN589 here, '3' for the
    // inverted P16PRO in the next test.
    EXPECT_EQ(s.state.PicInterface, '1');
    EXPECT_TRUE(s.view().menu_action(sid::kPort0278)->isChecked());
    EXPECT_FALSE(s.view().menu_action(sid::kPort0378)->isChecked());
    // The AN589 on PP 0278 answered its probe: no warning.
    EXPECT_TRUE(s.boxes.empty());
    EXPECT_EQ(s.field(), "AN589 based");
    // Its D3 switches 13 V to MCLR, its D4 pulls MCLR to ground.
    EXPECT_EQ(s.level_after_clicking(sid::kMclr13V, "MCLR to 13 V (D3)"), "high");
    // The two lines move in opposite directions: 13 V puts D3 high and D4 low, MCLR low puts D3
    // low and D4 high.
    EXPECT_EQ(s.panel->shown_level("MCLR to ground (D4)"), "low");
    EXPECT_EQ(s.level_after_clicking(sid::kMclrLow, "MCLR to 13 V (D3)"), "low");
    EXPECT_EQ(s.panel->shown_level("MCLR to ground (D4)"), "high");
}

TEST(SondelOnScreen, TheInterfaceDialogsCloseBoxAndEnterConfirmLikeOk)
{
    // A P16PRO with inverted buffers on PP 0378; PP 0278 is empty.
    SondelOnScreen s({"--sim", "--sim-adapter", "p16pro-inverted"}, "03780003");
    struct Case {
        const char* what;
        int port_item;
        std::function<void(gui::DialogView&)> leave;
        std::vector<std::string> boxes;
    };
    // Both cases share one window and run in this order: the first moves to the empty port and
    // draws the warning, the second returns to the port with the adapter and draws none.
    const Case cases[] = {
        {"close box, nothing on PP 0278", sid::kPort0278, [](gui::DialogView& d) { d.close(); },
         {"WARNING!: P16PRO not found"}},
        {"Enter, the P16PRO on PP 0378", sid::kPort0378,
         [](gui::DialogView& d) { QTest::keyClick(&d, Qt::Key_Return); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the case before left, since the comparison below is with the whole list.
        s.boxes.clear();
        bool ended = false;
        s.ui.dialog_hook = [&](gui::DialogView& d) {
            click_radio(qobject_cast<QRadioButton*>(d.control(sid::kP16ProInverted)));
            c.leave(d);
            // Read within the hook, directly after the dialog was left. It also shows that the
            // hook ran at all, as the flag starts out false.
            ended = s.state.interface_dialog->ended();
        };
        test::choose_menu(s.view(), c.port_item);
        EXPECT_TRUE(ended);
        // The choice made in the dialog stays, whichever way it was left.
        EXPECT_EQ(s.state.PicInterface, '3');
        EXPECT_EQ(s.field(), "P16PRO/inverted b.");
        EXPECT_EQ(s.boxes, c.boxes);
    }
}

TEST(SondelOnScreen, ReadMisoOnKavix2SamplesThePanelsSwitch)
{
    // No settings are given, so no sondel.cfg is written, and no port option either: the test
    // relies on the defaults to find the adapter.
    SondelOnScreen s({"--sim", "--sim-adapter", "kavix2"});
    click_radio(s.radio(sid::kAvrSide));
    EXPECT_FALSE(s.radio(sid::kPicSide)->isChecked());
    // A click on a disabled button would do nothing, and the checks of the sampled level would
    // then fail for a misleading reason.
    ASSERT_TRUE(s.view().control(sid::kReadMiso)->isEnabled());
    click_radio(s.panel->input_switch(2));
    QTest::mouseClick(s.view().control(sid::kReadMiso), Qt::LeftButton);
    EXPECT_TRUE(s.radio(sid::kMisoLow)->isChecked());
    EXPECT_EQ(s.field(), "Kavix2");
    // Position 1 makes the line read high, the opposite of position 2 above, so the mark has to
    // move from one radio button to the other.
    click_radio(s.panel->input_switch(1));
    QTest::mouseClick(s.view().control(sid::kReadMiso), Qt::LeftButton);
    EXPECT_TRUE(s.radio(sid::kMisoHigh)->isChecked());
    EXPECT_EQ(s.level_after_clicking(sid::kSckHigh, "SCK (RTS)"), "high");
    EXPECT_EQ(s.level_after_clicking(sid::kResetLow, "RESET (TXD break)"), "low");
    EXPECT_TRUE(s.boxes.empty());
}

TEST(SondelOnScreen, ComItemsNameTheAdapterOrTheEmptyPort)
{
    // The adapter hangs on COM1 alone, which leaves COM2 as the empty port for the second half.
    SondelOnScreen s({"--sim", "--sim-adapter", "kavix1", "--sim-port", "COM1"});
    test::choose_menu(s.view(), sid::kCom1);
    EXPECT_EQ(s.field(), "Kavix1 detected");
    // The field only reports the detected adapter here and cannot be edited.
    EXPECT_FALSE(s.view().control(sid::kInterfaceField)->isEnabled());
    EXPECT_TRUE(s.view().menu_action(sid::kCom1)->isChecked());
    test::choose_menu(s.view(), sid::kCom2);
    EXPECT_EQ(s.boxes, (std::vector<std::string>{"Error: No Adapter found at COM2\n"}));
    // The menu mark follows the choice even though no adapter was found there.
    EXPECT_TRUE(s.view().menu_action(sid::kCom2)->isChecked());
}

TEST(SondelOptions, RefuseWhatTheyCannotApply)
{
    // Each of these is refused by the parser alone, before any back end is made. The messages are
    // compared whole, so a change of wording has to be made here too.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--sim-port", "0378"}, "the option --sim-port needs --sim"},
        {{"--sim", "--sim-port", "COM3"}, "unknown port 'COM3' (choose 0278, 0378, 03BC, COM1 or COM2)"},
        {{"--sim", "file.hex"}, "sondel takes no file ('file.hex')"},
        {{"--sim-adapter", "an589"}, "the options --sim-part, --sim-adapter and --sim-fault need --sim"},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(gui::parse_sondel_command_line(args).error, error);
    gui::QtUi ui;
    // The first element spells out its type because the type of the list is deduced from it; the
    // second can then be a bare brace list.
    for (const auto& [args, error] :
         {std::pair<std::vector<std::string>, std::string>{
              {"--sim", "--sim-adapter", "p16pro", "--sim-port", "COM1"},
              "a parallel-port adapter hangs on 0278, 0378 or 03BC, not on COM1"},
          {{"--sim", "--sim-port", "03BC"}, "a COM adapter hangs on COM1 or COM2, not on 03BC"}}) {
        const auto parsed = gui::parse_sondel_command_line(args);
        // These options are valid one by one, so the parser lets them pass. Only
        // make_tester_backend sees that adapter and port do not fit; the second case names no
        // adapter and is refused as a COM adapter, the default.
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(gui::make_tester_backend(parsed.options, ui, backend::BenchPace::Virtual).error, error);
    }
}

} // namespace
} // namespace tavrik
