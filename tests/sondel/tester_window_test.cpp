// The tester's main window as a user meets it: the first start, sondel.cfg
// and its normalisations, the Port menu, the interface dialog, the sides,
// the data line's mode, the COM items, and the Options menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "build_settings.h"
#include "sondel/resources/ids.h"
#include "sondel/tester_app.h"
#include "support/page_texts.h"
#include "support/tester_bench.h"

namespace tavrik::sondel {
namespace {

using sim::ComAdapter;
using sim::ComPortState;
using sim::ParallelAdapterKind;
using test::TesterBench;

constexpr int kPortItems[] = {id::kPort0278, id::kPort0378, id::kPort03BC, id::kCom1, id::kCom2};

// Returns 0 when no port item is checked, the item's id when exactly one is, and -1 for several. A
// third checked item keeps the -1, since -1 counts as found, so comparing with an id also proves
// that the other items are unchecked.
int checked_port_item(const DialogModel& w)
{
    int found = 0;
    for (int item : kPortItems)
        if (w.menu_checked(item))
            found = found ? -1 : item;
    return found;
}

// A start without a settings file selects COM2, with interface '0' and Vpp switch '3', and has
// already written these defaults to the file before the exit.
TEST(TesterStart, FirstStartCreatesTheSettingsAndSendsNothing)
{
    TesterBench t;
    t.bench.set_com_port(2, ComPortState::Present, ComAdapter::Kavix2);
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.settings_bytes(), "COM20003");
    EXPECT_EQ(checked_port_item(t.window()), id::kCom2);
    EXPECT_TRUE(t.state.ComPortSelected);
    EXPECT_TRUE(t.window().checked(id::kPicSide));
    EXPECT_FALSE(t.window().enabled(id::kInterfaceField));
    // Selecting a COM port at start does not open it; the opening waits for the first command. The
    // parallel ports stay untouched too, since a COM port is in use.
    EXPECT_TRUE(t.bench.com_port(2).calls().empty());
    for (uint16_t base : std::initializer_list<uint16_t>{0x278, 0x378, 0x3BC})
        EXPECT_EQ(t.writes(base), 0u);
    t.exit();
    EXPECT_EQ(t.settings_bytes(), "COM20003");
    EXPECT_TRUE(t.ui.boxes.empty());
}

// Without parallel access every name but COM1 and COM2 starts as COM2: a
// name of no item would work on the parallel port, which cannot be used.
TEST(TesterStart, WithoutDriverANameOfNoComItemStartsAsCom2)
{
    // The three names stand for a real parallel port, a COM number without a menu item and a name
    // of no known kind. The replacement happens silently, and the exit stores COM2 in place of the
    // old name.
    for (const char* stored : {"03780003", "COM90003", "CAT10003"}) {
        SCOPED_TRACE(stored);
        TesterBench t;
        t.bench.set_port_driver(sim::DriverState::Absent);
        t.write_settings(stored);
        ASSERT_TRUE(t.start());
        EXPECT_EQ(t.state.PortName, "COM2");
        EXPECT_TRUE(t.state.ComPortSelected);
        EXPECT_EQ(checked_port_item(t.window()), id::kCom2);
        EXPECT_TRUE(t.ui.boxes.empty());
        EXPECT_FALSE(t.window().ended());
        t.exit();
        EXPECT_EQ(t.settings_bytes(), "COM20003");
    }
}

TEST(TesterStart, WithoutDriverAParallelPortStartsAsCom2AndTheParallelItemsAreRefused)
{
    TesterBench t;
    t.bench.set_port_driver(sim::DriverState::Absent);
    t.write_settings("03780003");
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.state.PortName, "COM2");
    EXPECT_EQ(checked_port_item(t.window()), id::kCom2);
    // The refusal comes before anything else changes: the check mark stays on COM2 and the
    // interface dialog does not open.
    t.press(id::kPort0378);
    ASSERT_EQ(t.ui.boxes.size(), 1u);
    EXPECT_EQ(t.ui.boxes[0].caption, "ERROR!");
    EXPECT_EQ(t.ui.boxes[0].text, test::missing_driver_text());
    EXPECT_EQ(checked_port_item(t.window()), id::kCom2);
    EXPECT_TRUE(t.ui.dialogs.empty());
    t.exit();
    EXPECT_EQ(t.settings_bytes(), "COM20003");
}

// The first four characters are the port name, here LPT1, which has no menu item. With the driver
// present such a name falls back to the port at 0x378, while the name itself stays in the
// settings.
TEST(TesterStart, APortTextThatMatchesNoItemWorksOn0378AndIsKept)
{
    TesterBench t;
    t.write_settings("LPT11103tail");
    ASSERT_TRUE(t.start());
    EXPECT_EQ(checked_port_item(t.window()), 0);
    EXPECT_FALSE(t.state.ComPortSelected);
    // Parallel in use: D0 and D2 set at start (PIC interface '0': no probe).
    EXPECT_EQ(t.data_register(0x378), 0x05);
    // CLK-high sets D1 and clears D5 in the image, so the 0x05 from the start becomes 0x07.
    t.press(id::kClkHigh);
    EXPECT_EQ(t.data_register(0x378), 0x07);
    t.exit();
    // The text after the eighth character is no setting, but it must survive the rewriting at
    // exit.
    EXPECT_EQ(t.settings_bytes(), "LPT11103tail");
}

// After the four characters of the port name come FlagA, FlagB, PicInterface and VppSwitch, one
// character each. In "03781x25" they are '1', 'x', '2' and '5': the '5' is no Vpp choice and
// becomes '3' at start, while the 'x' becomes '0' at exit, which gives "03781023".
TEST(TesterStart, SettingsBytesAreNormalised)
{
    struct Case {
        const char* stored;
        char flag_a, flag_b, pic_interface, vpp;
        const char* at_exit;
    };
    const Case cases[] = {
        {"0378xx04", '0', 'x', '0', '4', "03780004"},
        {"03781x25", '1', 'x', '2', '3', "03781023"},
        {"0378011q", '0', '1', '1', '3', "03780113"},
        {"03BC0000", '0', '0', '0', '3', "03BC0003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TesterBench t;
        t.write_settings(c.stored);
        ASSERT_TRUE(t.start());
        EXPECT_EQ(t.state.FlagA, c.flag_a);
        // FlagB is the exception among the four: an 'x' stays in the state while the tester runs
        // and turns into '0' in the file. A bad FlagA or VppSwitch is already replaced in the
        // state.
        EXPECT_EQ(t.state.FlagB, c.flag_b);
        EXPECT_EQ(t.state.PicInterface, c.pic_interface);
        EXPECT_EQ(t.state.VppSwitch, c.vpp);
        t.exit();
        EXPECT_EQ(t.settings_bytes(), c.at_exit);
    }
}

// The test attaches no adapter, so the probe has nothing to find. At start this brings no warning,
// unlike the same choice confirmed in the interface dialog.
TEST(TesterStart, TheStoredInterfaceIsProbedSilently)
{
    TesterBench t;
    t.write_settings("03BC0023");
    ASSERT_TRUE(t.start());
    EXPECT_EQ(t.state.PortBase, 0x3BC);
    // The whole list of texts is compared, so the field must be written once, with the stored
    // interface's name, whatever the probe finds.
    EXPECT_EQ(t.ui.texts(id::kInterfaceField), (std::vector<std::string>{"P16PRO/non-inverted b."}));
    EXPECT_TRUE(t.ui.boxes.empty());
    EXPECT_EQ(t.data_register(0x3BC), 0x05);
}

// Starts on the parallel port 0378 with interface '0', so no adapter is probed before the test
// acts, and later boxes and register values come from the test's own commands.
struct InterfaceFixture : TesterBench {
    InterfaceFixture()
    {
        write_settings("03780003");
        start();
    }
};

// A failed probe warns but does not undo the choice: PicInterface and the field keep the chosen
// adapter. The dialog opens although 0378 is already the checked port, which makes the menu item
// the way to change the interface.
TEST(TesterInterfaceDialog, ConfirmingProbesTheChosenAdapter)
{
    struct Case {
        const char* what;
        ParallelAdapterKind attached;
        std::vector<int> clicks;
        char pic_interface;
        std::vector<std::string> warnings;
        std::string field;
    };
    const Case cases[] = {
        {"AN589 without adapter", ParallelAdapterKind::None, {id::kAn589, id::kOk}, '1',
         {"No AN589 based Adaptor found"}, "AN589 based"},
        {"AN589 with adapter", ParallelAdapterKind::An589, {id::kAn589, id::kOk}, '1', {}, "AN589 based"},
        {"inverted P16PRO attached", ParallelAdapterKind::P16ProInverted, {id::kP16ProInverted, id::kOk}, '3', {},
         "P16PRO/inverted b."},
        {"inverted P16PRO missing", ParallelAdapterKind::None, {id::kP16ProInverted, id::kOk}, '3',
         {"P16PRO not found"}, "P16PRO/inverted b."},
        // The close box confirms like OK and keeps the choice.
        {"closed by its close box", ParallelAdapterKind::P16Pro, {id::kP16ProNonInverted, id::kVppD4}, '2', {},
         "P16PRO/non-inverted b."},
        {"AVR direct changes nothing", ParallelAdapterKind::None, {id::kAvrDirect, id::kOk}, '0', {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InterfaceFixture t;
        t.bench.set_parallel_adapter(0x378, c.attached);
        // The clicks are queued before the menu command, because the dialog runs within that press
        // and would otherwise find none.
        t.click_in_next_dialog(c.clicks);
        t.press(id::kPort0378);
        ASSERT_EQ(t.ui.dialogs.size(), 1u);
        EXPECT_EQ(t.ui.dialogs[0].resource_id, kInterfaceDialogId);
        EXPECT_TRUE(t.ui.dialogs[0].owned);
        // A click list without OK stands for the close box, so the expected way of closing follows
        // from the list and needs no column of its own.
        const bool closed_by_box = std::find(c.clicks.begin(), c.clicks.end(), id::kOk) == c.clicks.end();
        EXPECT_EQ(t.ui.dialogs[0].left_open, closed_by_box);
        EXPECT_EQ(t.state.PicInterface, c.pic_interface);
        // The texts are gathered and compared as a list, so that a missing warning and a surplus
        // one both fail the case.
        std::vector<std::string> warnings;
        for (const auto& box : t.ui.boxes) {
            EXPECT_EQ(box.caption, "WARNING!");
            EXPECT_FALSE(box.owned);
            warnings.push_back(box.text);
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(t.window().text(id::kInterfaceField), c.field);
        EXPECT_FALSE(t.window().enabled(id::kInterfaceField));
        // Every ending leaves the data line free: D0 and D2 set.
        EXPECT_EQ(t.state.LptDataImage & 0x05u, 0x05u);
        EXPECT_EQ(checked_port_item(t.window()), id::kPort0378);
    }
}

// The Vpp buttons are usable just for the two P16PRO variants, but their mark follows the stored
// character in any case: "02780014" opens with AN589 checked and D4 marked on a disabled button.
TEST(TesterInterfaceDialog, OpensWithTheCurrentChoice)
{
    struct Case {
        const char* stored;
        int checked;  // 0: no interface checked
        bool vpp_enabled;
        int vpp_checked;
    };
    const Case cases[] = {
        {"02780003", 0, false, id::kVppD3},
        {"02780014", id::kAn589, false, id::kVppD4},
        {"02780023", id::kP16ProNonInverted, true, id::kVppD3},
        {"02780034", id::kP16ProInverted, true, id::kVppD4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TesterBench t;
        t.write_settings(c.stored);
        t.start();
        t.click_in_next_dialog({id::kOk});
        t.press(id::kPort0278);
        ASSERT_EQ(t.ui.dialogs.size(), 1u);
        const DialogModel& d = t.opened;
        // For the row with 0 no id matches, so the loop then demands that all three choices are
        // unchecked.
        for (int choice : {id::kAn589, id::kP16ProNonInverted, id::kP16ProInverted})
            EXPECT_EQ(d.checked(choice), choice == c.checked) << choice;
        EXPECT_EQ(d.enabled(id::kVppD3), c.vpp_enabled);
        EXPECT_EQ(d.enabled(id::kVppD4), c.vpp_enabled);
        EXPECT_EQ(d.checked(id::kVppD3), c.vpp_checked == id::kVppD3);
        EXPECT_EQ(d.checked(id::kVppD4), c.vpp_checked == id::kVppD4);
    }
}

TEST(TesterInterfaceDialog, ChoicesApplyAtOnceAndSwitchTheVppButtons)
{
    InterfaceFixture t;
    // The order matters: the inverted P16PRO enables the Vpp buttons, D4 is chosen while they are
    // usable, and AN589 disables them again. No OK follows, so the values checked below were
    // applied by the clicks themselves.
    t.click_in_next_dialog({id::kP16ProInverted, id::kVppD4, id::kAn589});
    t.press(id::kPort0378);
    const DialogModel& d = t.clicked;
    EXPECT_TRUE(d.checked(id::kAn589));
    EXPECT_FALSE(d.checked(id::kP16ProInverted));
    EXPECT_FALSE(d.enabled(id::kVppD3));
    // Disabling the buttons does not reset the choice: D4 stays marked, and '4' is stored beside
    // interface '1' as "03780014".
    EXPECT_TRUE(d.checked(id::kVppD4));
    EXPECT_EQ(t.state.PicInterface, '1');
    EXPECT_EQ(t.state.VppSwitch, '4');
    t.exit();
    EXPECT_EQ(t.settings_bytes(), "03780014");
}

// Interface '3' is used because there the two sides differ: writes are complemented on the PIC
// side and go out unchanged on the AVR side, while reads are complemented on both.
TEST(TesterSides, SideButtonsSwitchTheControlsAndTheInversion)
{
    InterfaceFixture t;
    // Set directly in the state, so that neither the dialog nor a probe comes in between.
    t.state.PicInterface = '3';
    t.press(id::kMclr13V);
    EXPECT_TRUE(t.window().checked(id::kMclr13V));
    t.press(id::kAvrSide);
    EXPECT_FALSE(t.state.PicSideActive);
    EXPECT_FALSE(t.window().checked(id::kPicSide));
    // The field is overwritten with a single space, not with an empty text, and the comparison is
    // exact.
    EXPECT_EQ(t.window().text(id::kInterfaceField), " ");
    // The marks stay; the AVR controls become usable, the PIC ones not.
    EXPECT_TRUE(t.window().checked(id::kMclr13V));
    // Both loops rely on the control ids being consecutive in the resource header; an id inserted
    // into either range is tested along with the rest.
    for (int id = id::kResetHigh; id <= id::kMisoLow; ++id)
        EXPECT_TRUE(t.window().enabled(id)) << id;
    for (int id = id::kMclr13V; id <= id::kDataInLow; ++id)
        EXPECT_FALSE(t.window().enabled(id)) << id;
    EXPECT_FALSE(t.window().enabled(id::kReadDataIn));
    // On the AVR side the writes go out as they are: "MOSI-high" puts D0
    // high on the connector, "Read MISO" reports the complement of ACK.
    t.press(id::kMosiHigh);
    EXPECT_EQ(t.data_register() & 0x01, 0x01);
    // The ACK pin is high with no chip attached, and the inverted buffers turn that into a low
    // reading, so the mark goes to MISO-low.
    t.press(id::kReadMiso);
    EXPECT_TRUE(t.bench.parallel(0x378).ack_line());
    EXPECT_TRUE(t.window().checked(id::kMisoLow));
    EXPECT_FALSE(t.window().checked(id::kMisoHigh));
    // The way back is not symmetric: MOSI-high ends unchecked here, whereas the switch to the AVR
    // side left the mark on MCLR.
    t.press(id::kPicSide);
    EXPECT_TRUE(t.state.PicSideActive);
    EXPECT_FALSE(t.window().checked(id::kMosiHigh));
    EXPECT_FALSE(t.window().enabled(id::kReadMiso));
    EXPECT_TRUE(t.window().enabled(id::kReadDataIn));
}

// On a COM port the AVR button switches the controls but leaves PicSideActive true, so that flag
// alone does not tell which controls are usable.
TEST(TesterSides, AvrOnAComPortKeepsThePicSideFlagAndTheField)
{
    TesterBench t;
    ASSERT_TRUE(t.start());
    // A text planted by the test: had the AVR button blanked the field as it does on a parallel
    // port, the comparison below would find a space.
    t.window().set_text(id::kInterfaceField, "Kavix2");
    t.press(id::kAvrSide);
    EXPECT_TRUE(t.state.PicSideActive);
    EXPECT_EQ(t.window().text(id::kInterfaceField), "Kavix2");
    EXPECT_TRUE(t.window().enabled(id::kReadMiso));
    // Changing the side is no line action, so it neither opens the port nor runs the adapter
    // detection.
    EXPECT_TRUE(t.bench.com_port(2).calls().empty());
}

// D0 carries the data and D2 frees the data line. The pair goes from 0x05 at start to 0x00 in
// output mode, to 0x01 with Data-out high, and back to 0x05 when the second press returns to
// input.
TEST(TesterDataLine, InOutModeTwiceReturnsToInput)
{
    InterfaceFixture t;
    t.state.PicInterface = '1';
    t.press(id::kInOutMode);
    EXPECT_FALSE(t.state.DataLineInput);
    EXPECT_EQ(t.data_register() & 0x05, 0x00);
    EXPECT_TRUE(t.window().enabled(id::kDataOutHigh));
    EXPECT_FALSE(t.window().enabled(id::kDataInHigh));
    t.press(id::kDataOutHigh);
    // D2 has to stay 0 here; setting it would free the line and the driven level would no longer
    // reach it.
    EXPECT_EQ(t.data_register() & 0x05, 0x01);
    EXPECT_TRUE(t.window().checked(id::kDataOutHigh));
    t.press(id::kInOutMode);
    EXPECT_TRUE(t.state.DataLineInput);
    EXPECT_EQ(t.data_register() & 0x05, 0x05);
    EXPECT_FALSE(t.window().enabled(id::kDataOutHigh));
    EXPECT_TRUE(t.window().enabled(id::kDataInLow));
}

TEST(TesterDataLine, PairedButtonsMarkOnlyThePressedOne)
{
    InterfaceFixture t;
    t.press(id::kClkHigh);
    // MCLR low belongs to another pair than CLK-high and still takes the mark from it: the mark
    // shows the last line command, not the level of each line.
    t.press(id::kMclrLow);
    EXPECT_TRUE(t.window().checked(id::kMclrLow));
    EXPECT_FALSE(t.window().checked(id::kClkHigh));
    t.press(id::kReadDataIn);
    // Nothing drives the input, so the ACK pin floats high and the read marks Data-in high.
    EXPECT_TRUE(t.window().checked(id::kDataInHigh));
    // A read leaves the line marks alone.
    EXPECT_TRUE(t.window().checked(id::kMclrLow));
}

TEST(TesterComItems, ChoosingAComPortDetectsTheAdapterAndShowsItForASecond)
{
    for (ComAdapter kind : {ComAdapter::Kavix1, ComAdapter::Kavix2}) {
        const std::string name = kind == ComAdapter::Kavix1 ? "Kavix1" : "Kavix2";
        SCOPED_TRACE(name);
        InterfaceFixture t;
        t.bench.set_com_port(1, ComPortState::Present, kind);
        // Leaves a mark behind, so that the check below can show that a successful choice of a COM
        // port removes it.
        t.press(id::kMclr13V);
        const uint64_t start = t.bench.clock().now_ns();
        t.press(id::kCom1);
        EXPECT_EQ(checked_port_item(t.window()), id::kCom1);
        EXPECT_EQ(t.state.PicInterface, '0');
        EXPECT_FALSE(t.window().checked(id::kMclr13V));
        EXPECT_EQ(t.window().text(id::kInterfaceField), name + " detected");
        EXPECT_FALSE(t.window().enabled(id::kInterfaceField));
        const auto& history = t.ui.history(id::kInterfaceField);
        ASSERT_GE(history.size(), 2u);
        // The field's history is needed because the final state shows just the disabled field. The
        // entry before the last must hold the same text enabled: the result is shown enabled for a
        // second and then greyed.
        EXPECT_EQ(history[history.size() - 2].text, name + " detected");
        EXPECT_TRUE(history[history.size() - 2].enabled);
        // The clock was read before the press, so this second also contains the detection; the
        // bound is a minimum, not the exact display time.
        EXPECT_GE(t.bench.clock().now_ns() - start, 1'000'000'000u);
        EXPECT_TRUE(t.ui.boxes.empty());
        // The COM port is opened without any settings call.
        EXPECT_EQ(t.com_calls(1).front(), "open");
        // Reading or setting the port's state or timeouts would count as a settings call. The
        // adapters are worked through the modem lines and the break alone.
        for (const auto& call : t.com_calls(1))
            EXPECT_TRUE(call != "get_state" && call != "set_state" && call != "set_timeouts") << call;
    }
}

// The detection that precedes each command starts with SETBREAK, and on Kavix2 nothing in it
// clears the break again. SCK-high itself touches just DTR and RTS, so the low reset level from
// the command before is lost.
TEST(TesterComItems, Kavix2ResetLowThenSckHighEndsWithTheBreakSetAgain)
{
    TesterBench t;
    t.bench.set_com_port(1, ComPortState::Present, ComAdapter::Kavix2);
    t.write_settings("COM10003");
    ASSERT_TRUE(t.start());
    t.press(id::kAvrSide);
    t.press(id::kResetLow);
    EXPECT_FALSE(t.bench.com_port(1).break_on());
    // Marks the end of the earlier calls, so that the comparison covers SCK-high alone.
    const std::size_t mark = t.bench.com_port(1).calls().size();
    t.press(id::kSckHigh);
    EXPECT_TRUE(t.bench.com_port(1).break_on());
    const auto calls = t.com_calls(1, mark);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), "SETBREAK");
    // The command's own two requests come last, after the detection's line changes and status
    // reads, which are left out of the comparison here.
    EXPECT_EQ((std::vector<std::string>(calls.end() - 2, calls.end())),
              (std::vector<std::string>{"CLRDTR", "SETRTS"}));
    EXPECT_TRUE(t.window().checked(id::kSckHigh));
    EXPECT_FALSE(t.window().checked(id::kResetLow));
}

// The break's meaning depends on the adapter: on Kavix1 a cleared break gives MCLR its 13 V, while
// on Kavix2 a set break does.
TEST(TesterComItems, Kavix1MclrClearsTheBreakAndResetHighSetsIt)
{
    TesterBench t;
    t.bench.set_com_port(2, ComPortState::Present, ComAdapter::Kavix1);
    ASSERT_TRUE(t.start());
    t.press(id::kMclr13V);
    EXPECT_FALSE(t.bench.com_port(2).break_on());
    t.press(id::kAvrSide);
    t.press(id::kResetHigh);
    // On Kavix1 the detection ends with CLRBREAK, so a set break here can come from Reset-high's
    // own request alone.
    EXPECT_TRUE(t.bench.com_port(2).break_on());
}

// A line command, a read and the menu item take the same path to the message. The boxes are
// emptied before each press, so each of the three must bring exactly one box of its own.
TEST(TesterComItems, NoAdapterOrAPortInUseEndsEveryCommandWithItsMessage)
{
    struct Case {
        ComPortState state;
        std::string text;
    };
    const Case cases[] = {
        {ComPortState::Present, "No Adapter found at COM1\n"},
        {ComPortState::InUse, "COM-Init-Error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TesterBench t;
        t.bench.set_com_port(1, c.state);
        t.write_settings("COM10003");
        ASSERT_TRUE(t.start());
        for (int command : {id::kClkHigh, id::kReadDataIn, id::kCom1}) {
            t.ui.boxes.clear();
            t.press(command);
            ASSERT_EQ(t.ui.boxes.size(), 1u) << command;
            EXPECT_EQ(t.ui.boxes[0].text, c.text);
            EXPECT_EQ(t.ui.boxes[0].caption, "Error");
            EXPECT_TRUE(t.ui.boxes[0].owned);
            EXPECT_FALSE(t.window().enabled(id::kInterfaceField));
        }
        // Only the marks set before the detection remain.
        EXPECT_TRUE(t.window().checked(id::kClkHigh));
        EXPECT_FALSE(t.window().checked(id::kDataInHigh) || t.window().checked(id::kDataInLow));
        // A failed detection does not deselect the port; the user can attach an adapter and repeat
        // the command.
        EXPECT_EQ(checked_port_item(t.window()), id::kCom1);
    }
}

// A failed opening is not remembered: the next command tries again, so neither a restart nor a new
// choice of the port is needed.
TEST(TesterComItems, APortFreedByAnotherProgramWorksAtTheNextCommand)
{
    TesterBench t;
    t.bench.set_com_port(2, ComPortState::InUse, ComAdapter::Kavix1);
    ASSERT_TRUE(t.start());
    t.press(id::kClkLow);
    ASSERT_EQ(t.ui.boxes.size(), 1u);
    t.bench.com_port(2).set_state(ComPortState::Present);
    t.press(id::kClkLow);
    // The count is still the one box from the first press, so the second command ran without a
    // message.
    EXPECT_EQ(t.ui.boxes.size(), 1u);
    // CLK-low sets RTS on Kavix1, which shows that the command reached the line and did not merely
    // stay silent.
    EXPECT_TRUE(t.bench.com_port(2).rts());
}

TEST(TesterOptions, NewVersionsWithoutABrowserSaysSo)
{
    TesterBench t;
    ASSERT_TRUE(t.start());
    t.ui.viewer_starts = false;
    // The page must exist, or the command would end earlier with the message that it was not
    // found, without trying to start a viewer.
    test::write_file(t.dir.file("tavrik-hlp.htm"), "<html></html>");
    t.press(id::kNewVersions);
    ASSERT_EQ(t.ui.boxes.size(), 1u);
    EXPECT_EQ(t.ui.boxes[0].caption, "Error");
    EXPECT_EQ(t.ui.boxes[0].text, "No program could be started to show\n" +
                                      test::new_versions_target(t.dir.file("tavrik-hlp.htm").string()));
}

// New Versions opens the project's page named in tavrik.ini beside the
// tester, else the help page there at its section on new versions.
TEST(TesterOptions, NewVersionsOpensTheNamedPageElseTheHelpPagesSection)
{
    // In the last row the key's 12 characters, the address's 21 and the 70 added ones make 103,
    // over the limit of 98. The help page exists there but is not opened in its place: a named
    // page that cannot be used is reported, not replaced.
    struct Case {
        std::string name;
        std::string list;  // tavrik.ini, none when empty
        bool help_page;
        std::string opened;  // "help": the help page's section
        std::string box;
    } cases[] = {
        {"named page", "; list\r\nProjectPage=https://project.test/sondel\r\n", true, "https://project.test/sondel", ""},
        {"no list", "", true, "help", ""},
        {"no page anywhere", "; list\n", false, "", "tavrik-hlp.htm not found!"},
        {"line too long", "ProjectPage=https://project.test/" + std::string(70, 'x') + "\n", true, "",
         "The line ProjectPage= of tavrik.ini is longer than 98 characters, which no line of the list may be: "
         "the page is not opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TesterBench t;
        // An empty list means no tavrik.ini at all, which differs from the row whose file exists
        // but names no page; both fall back to the help page.
        if (!c.list.empty())
            test::write_file(t.dir.file("tavrik.ini"), c.list);
        if (c.help_page)
            test::write_file(t.dir.file("tavrik-hlp.htm"), "<html></html>");
        ASSERT_TRUE(t.start());
        t.press(id::kNewVersions);
        const std::string opened =
            c.opened == "help" ? test::new_versions_target(t.dir.file("tavrik-hlp.htm").string()) : c.opened;
        // The full list is compared, so a second opening, or one in addition to an error box,
        // fails the case.
        EXPECT_EQ(t.ui.shell_opens, opened.empty() ? std::vector<std::string>{} : std::vector{opened});
        if (c.box.empty()) {
            EXPECT_TRUE(t.ui.boxes.empty());
        } else {
            ASSERT_EQ(t.ui.boxes.size(), 1u);
            EXPECT_EQ(t.ui.boxes[0].text, c.box);
            EXPECT_EQ(t.ui.boxes[0].caption, "Error");
        }
        EXPECT_FALSE(main_window_ended(t.state));
    }
}

TEST(TesterOptions, AboutNewVersionsAndConnection)
{
    TesterBench t;
    ASSERT_TRUE(t.start());
    // This command has no effect that the test can observe: no box and nothing opened.
    t.press(id::kConnection);
    EXPECT_TRUE(t.ui.boxes.empty());
    EXPECT_TRUE(t.ui.shell_opens.empty());
    test::write_file(t.dir.file("tavrik-hlp.htm"), "<html></html>");
    t.press(id::kNewVersions);
    EXPECT_EQ(t.ui.shell_opens,
              (std::vector<std::string>{test::new_versions_target(t.dir.file("tavrik-hlp.htm").string())}));
    t.press(id::kAbout);
    ASSERT_EQ(t.ui.boxes.size(), 1u);
    EXPECT_EQ(t.ui.boxes[0].caption, "Velmora.");
    EXPECT_EQ(t.ui.boxes[0].text, SONDEL_ABOUT_TEXT);
    EXPECT_FALSE(t.ui.boxes[0].owned);
    EXPECT_FALSE(main_window_ended(t.state));
    // Of the commands used here Cancel is the one that ends the window; the check just before it
    // shows that the others left it running.
    t.press(id::kCancel);
    EXPECT_TRUE(main_window_ended(t.state));
}

} // namespace
} // namespace tavrik::sondel
