// The main window as the tables describe it: size, controls, decoration,
// menu; and how the view renders the model and hands actions back.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "gui/dialog_view.h"
#include "gui/menu_mnemonics.h"
#include "gui/text_conv.h"
#include "gui_bench.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using tavrik::gui::DialogUnits;
using tavrik::gui::DialogView;

namespace {

// Builds a DialogView from the main window's table over a DialogModel and checks both directions
// between them. Towards the screen, a test changes the model, calls render() and looks at the
// widgets. Towards the program, clicks, menu choices and keys come back as ids through the
// callback, which stores them in commands with the model's state at that moment. The WithQtApp
// base is constructed before the members, so what it sets up is there when the view is made. One
// test without the fixture checks the arithmetic from dialog units to pixels.
class MainWindowView : public ::testing::Test, private test::WithQtApp {
protected:
    MainWindowView()
        : model(main_window_resource()),
          view(model, [this](int id) { commands.push_back(seen(id)); })
    {
    }
    // A copy taken inside the callback, so a test can tell whether the model was updated before
    // the command was sent; looking at the model afterwards could not show that order.
    struct Seen {
        int id;
        bool checked_then;   // the model's check state when the command arrived
        std::string text_then;
    };

    Seen seen(int id) const
    {
        // Menu choices arrive through the same callback as controls, so the id need not belong to
        // a control; then there is no check state or text to take.
        if (!model.has_control(id))
            return {id, false, {}};
        return {id, model.checked(id), model.text(id)};
    }

    // The order of these members matters: the view is built on the model and its callback writes
    // to commands, so both are constructed before it and destroyed after it.
    DialogModel model;
    std::vector<Seen> commands;
    DialogView view;
};

// Walks the menu tree depth first, so the result keeps the table's order. An item with id 0 is
// left out itself, but its children are still collected. The pointers refer into the vector passed
// in, which must outlive them.
std::vector<const MenuItemResource*> leaf_items(const std::vector<MenuItemResource>& items)
{
    std::vector<const MenuItemResource*> out;
    for (const auto& i : items) {
        if (i.id != 0)
            out.push_back(&i);
        auto sub = leaf_items(i.items);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

} // namespace

TEST(DialogUnitsTest, ConvertWithTheFontsBaseUnitsAndRoundLikeMulDiv)
{
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height, with halves rounded up: x(3) = 3 * 6 / 4 = 4.5 gives 5, y(4) = 4 * 13 / 8 = 6.5
    // gives 7, and y(162) = 263.25 gives 263.
    const DialogUnits u{6, 13};
    struct Case {
        int units;
        int x_px, y_px;
    } cases[] = {
        {198, 297, 322}, {162, 243, 263}, {0, 0, 0}, {1, 2, 2}, {3, 5, 5}, {4, 6, 7}, {12, 18, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u.x(c.units), c.x_px) << c.units;
        EXPECT_EQ(u.y(c.units), c.y_px) << c.units;
    }
}

TEST_F(MainWindowView, HasTheCaptionTheClientSizeAndTheWindowButtonsOfTheTable)
{
    const DialogUnits& u = view.units();
    EXPECT_EQ(gui::to_std(view.windowTitle()), "AVR-Programmer");
    EXPECT_EQ(view.font().pointSize(), 8);
    // The base units come from the font in use and may differ between machines, so only loose
    // bounds are checked; the sizes below are worked out from these same units.
    EXPECT_GT(u.base_x, 2);
    EXPECT_GT(u.base_y, u.base_x);

    auto* client = view.findChild<QWidget*>(QStringLiteral("client"));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), QSize(u.x(198), u.y(162)));
    // Fixed size: the client area under the menu bar.
    view.adjustSize();
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(view.minimumSize(), view.maximumSize());
    EXPECT_EQ(view.height(), u.y(162) + view.menu_bar()->sizeHint().height());

    const Qt::WindowFlags f = view.windowFlags();
    EXPECT_TRUE(f & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);

    view.centre_on_screen();
    const QRect screen = view.screen()->availableGeometry();
    // QRect::center() works in whole pixels, so an even and an odd size can leave the two centres
    // one pixel apart.
    EXPECT_LE(std::abs(view.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(view.frameGeometry().center().y() - screen.center().y()), 1);
}

TEST_F(MainWindowView, PlacesEveryAddressedControlOfTheTableWithItsKindAndStyle)
{
    const DialogUnits& u = view.units();
    for (const auto& c : main_window_resource().controls) {
        // Controls with id -1 cannot be told apart by id; the labels and frames are looked for by
        // widget type in the next test.
        if (c.id == -1)
            continue;
        SCOPED_TRACE(c.id);
        QWidget* w = view.control(c.id);
        ASSERT_NE(w, nullptr);
        const QRect want = u.rect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(w->pos(), want.topLeft());
        EXPECT_EQ(w->width(), want.width());
        if (c.kind == ControlKind::DropDownCombo)
            EXPECT_LT(w->height(), want.height());  // the closed box; the list drops below
        else
            EXPECT_EQ(w->height(), want.height());
        // The window is not shown in this test, so isVisible() would be false for all the
        // controls; isHidden() tells whether the control itself was hidden.
        EXPECT_EQ(w->isHidden(), c.hidden);
        switch (c.kind) {
        case ControlKind::PushButton:
            EXPECT_EQ(gui::to_std(qobject_cast<QPushButton*>(w)->text()), c.text);
            break;
        case ControlKind::AutoCheckBox:
            ASSERT_NE(qobject_cast<QCheckBox*>(w), nullptr);
            EXPECT_EQ(gui::to_std(qobject_cast<QCheckBox*>(w)->text()), c.text);
            break;
        case ControlKind::Edit:
            ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr);
            EXPECT_EQ(qobject_cast<QLineEdit*>(w)->isReadOnly(), c.read_only);
            break;
        case ControlKind::DropDownCombo:
            ASSERT_NE(qobject_cast<QComboBox*>(w), nullptr);
            EXPECT_TRUE(qobject_cast<QComboBox*>(w)->isEditable());
            break;
        // The other kinds have no text or style to compare here; their place, size and hidden
        // state were checked above.
        default:
            break;
        }
    }
    // The hidden Dev.ID pair and the two read-only boxes, by name.
    EXPECT_TRUE(view.control(id::kDevId)->isHidden());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(view.control(id::kActivityLine))->isReadOnly());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(view.control(id::kCurrentFile))->isReadOnly());
}

TEST_F(MainWindowView, ShowsTheLabelsAndFramesThatNoCodeAddresses)
{
    QStringList labels, frames, hidden_labels;
    // A label that carries a pixmap is a decoration bitmap and belongs to the next test, so only
    // text labels are gathered.
    for (auto* l : view.findChildren<QLabel*>())
        if (l->pixmap().isNull())
            (l->isHidden() ? hidden_labels : labels) << l->text();
    for (auto* g : view.findChildren<QGroupBox*>())
        frames << g->title();
    // Sorted so that the comparison does not depend on the order in which the view created its
    // children.
    labels.sort();
    frames.sort();
    EXPECT_EQ(labels, (QStringList{"Activity:", "Current File:"}));
    EXPECT_EQ(hidden_labels, QStringList{"Dev.ID"});
    EXPECT_EQ(frames, (QStringList{"Code + Data", "HW"}));
}

TEST_F(MainWindowView, DrawsTheDecorationBitmapsWhereTheTablePlacesThem)
{
    const DialogUnits& u = view.units();
    // The wanted places come from the table and the found ones from the labels, kept apart by
    // bitmap so that a line in a dot's place is noticed.
    std::vector<QPoint> want_lines, want_dots, lines, dots;
    for (const auto& c : main_window_resource().controls) {
        if (c.kind != ControlKind::Bitmap)
            continue;
        (c.bitmap == id::kBitmapLine ? want_lines : want_dots).push_back({u.x(c.x), u.y(c.y)});
    }
    for (auto* l : view.findChildren<QLabel*>()) {
        if (l->pixmap().isNull())
            continue;
        // The object name tells the two bitmaps apart; the size checked next must then agree with
        // it, 100 by 2 for the line and 4 by 2 for the dots.
        const bool line = l->objectName() == QStringLiteral("bitmap-119");
        EXPECT_EQ(l->pixmap().size(), line ? QSize(100, 2) : QSize(4, 2));
        // The picture is drawn: its first pixel is not the window's ground.
        EXPECT_EQ(l->pixmap().toImage().pixelColor(0, 0).alpha(), 255);
        (line ? lines : dots).push_back(l->pos());
    }
    // Orders by row, then by column: (50, 10) comes before (0, 12). Both sides get the same order,
    // so the vectors can be compared element by element.
    auto by_place = [](const QPoint& a, const QPoint& b) {
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    };
    for (auto* v : {&want_lines, &want_dots, &lines, &dots})
        std::sort(v->begin(), v->end(), by_place);
    // The counts are fixed on their own because both lists below follow the same table: if an
    // entry were lost from it, the comparisons would still agree.
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(dots.size(), 30u);
    EXPECT_EQ(lines, want_lines);
    EXPECT_EQ(dots, want_dots);
}

TEST_F(MainWindowView, BuildsTheMenuBarWithEveryItemAndIdInOrder)
{
    QStringList top;
    // The texts of the actions can carry a mnemonic mark that the table's texts do not have, so it
    // is taken out before comparing.
    for (QAction* a : view.menu_bar()->actions())
        top << gui::without_mnemonic(a->text());
    EXPECT_EQ(top, (QStringList{"File", "Port", "Memory", "FuseBits", "Options", "Help"}));

    for (const MenuItemResource* item : leaf_items(main_window_resource().menu)) {
        SCOPED_TRACE(item->text);
        QAction* a = view.menu_action(item->id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(gui::to_std(gui::without_mnemonic(a->text())), item->text);
    }
    // The Speed items sit in their own popup inside Options.
    QMenu* speed = view.menu_of(id::kSpeedNormal);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(gui::without_mnemonic(speed->title()), QStringLiteral("Speed"));
    // The Options popup is reached through Read Signature, one of its own items; the Speed popup
    // has to be its child.
    EXPECT_EQ(speed->parent(), view.menu_of(id::kReadSignature));
    QStringList speeds;
    for (QAction* a : speed->actions())
        speeds << gui::without_mnemonic(a->text());
    EXPECT_EQ(speeds, (QStringList{"very low", "Low", "Normal", "High", "Fast", "Rescue clock"}));
    QStringList ports;
    for (QAction* a : view.menu_of(id::kCom1)->actions())
        ports << gui::without_mnemonic(a->text());
    EXPECT_EQ(ports, (QStringList{"PP 0278", "PP 0378", "PP 03BC", "COM1", "COM2", "COM3", "COM4",
                                  "COM5", "COM6", "COM7", "COM8"}));
    EXPECT_EQ(view.menu_of(id::kFuseBits), nullptr);  // top level
}

TEST_F(MainWindowView, SetsAndClearsCheckMarksByIdAsTheModelSays)
{
    model.check_menu(id::kCom3, true);
    model.check_menu(id::kSpeedLow, true);
    view.render();
    EXPECT_TRUE(view.menu_action(id::kCom3)->isChecked());
    EXPECT_TRUE(view.menu_action(id::kSpeedLow)->isChecked());
    EXPECT_FALSE(view.menu_action(id::kCom2)->isChecked());
    EXPECT_FALSE(view.menu_action(id::kCom2)->isCheckable());  // no empty box either

    // Only COM3 is cleared. The second render must take its mark away and leave the one on Low,
    // which the model still holds.
    model.check_menu(id::kCom3, false);
    view.render();
    EXPECT_FALSE(view.menu_action(id::kCom3)->isChecked());
    EXPECT_TRUE(view.menu_action(id::kSpeedLow)->isChecked());
}

TEST_F(MainWindowView, RendersTextsStatesAndTheDeviceBoxFromTheModel)
{
    view.show();
    // The 80 trailing blanks make the text longer than the box is likely to show, so a cursor left
    // at the end could scroll the "OK" out of sight.
    model.set_text(id::kActivityLine, "OK" + std::string(80, ' '));
    model.enable(id::kActivityLine, false);
    model.combo_add(id::kDeviceBox, "ATtiny12");
    model.combo_add(id::kDeviceBox, "AT90S2313");
    model.combo_add(id::kDeviceBox, "ATmega8");
    // The box keeps its entries sorted, so the index is searched for and not taken from the order
    // of adding: ATmega8 was added third but sits at index 1. The -1 starts the search before the
    // first entry.
    model.combo_set_cur_sel(id::kDeviceBox, model.combo_find_string(id::kDeviceBox, -1, "ATmega8"));
    model.set_checked(id::kAutodetection, true);
    // The table hides this control, so showing it proves that render() follows the model and not
    // the table.
    model.control(id::kDevId).visible = true;
    model.enable(id::kRead, false);
    view.render();

    auto* line = qobject_cast<QLineEdit*>(view.control(id::kActivityLine));
    EXPECT_EQ(test::shown_text(view, id::kActivityLine), "OK");
    EXPECT_FALSE(line->isEnabled());
    // The start of the text stays in sight despite the trailing blanks.
    EXPECT_EQ(line->cursorPosition(), 0);
    auto* box = qobject_cast<QComboBox*>(view.control(id::kDeviceBox));
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    EXPECT_EQ(items, (QStringList{"AT90S2313", "ATmega8", "ATtiny12"}));
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(box->currentText(), QStringLiteral("ATmega8"));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(view.control(id::kAutodetection))->isChecked());
    EXPECT_FALSE(view.control(id::kDevId)->isHidden());
    EXPECT_FALSE(view.control(id::kRead)->isEnabled());
    EXPECT_TRUE(commands.empty());  // rendering sends nothing
}

TEST_F(MainWindowView, ForwardsClicksToggledBoxesAndChosenDevicesAsCommandsById)
{
    view.show();
    // The box starts checked, so the click below has to turn it off, and a false in checked_then
    // cannot be just the initial state.
    model.set_checked(id::kEraseBeforeWrite, true);
    // Sorted by text the list is AT90S8515, ATmega16, ATmega8, since '1' comes before '8'. Row 1,
    // picked below, is therefore ATmega16.
    for (const char* d : {"AT90S8515", "ATmega16", "ATmega8"})
        model.combo_add(id::kDeviceBox, d);
    view.render();

    test::click_control(view, id::kCheck);
    test::click_control(view, id::kEraseBeforeWrite);
    // The device box: pick the second entry from its list.
    auto* box = qobject_cast<QComboBox*>(view.control(id::kDeviceBox));
    box->showPopup();
    QAbstractItemView* list = box->view();
    // The click goes to the list's viewport, because visualRect() gives the row's place in the
    // viewport's coordinates. The popup must be open before that.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(box->model()->index(1, 0)).center());

    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].id, id::kCheck);
    EXPECT_EQ(commands[1].id, id::kEraseBeforeWrite);
    EXPECT_FALSE(commands[1].checked_then);  // the box had toggled itself first
    EXPECT_EQ(commands[2].id, id::kDeviceBox);
    // The model already held the new device when the command arrived, so a handler can read the
    // choice from it.
    EXPECT_EQ(commands[2].text_then, "ATmega16");
    EXPECT_EQ(model.combo_cur_sel(id::kDeviceBox), 1);
}

TEST_F(MainWindowView, ForwardsMenuChoicesAndLeavesTheMarkToTheProgram)
{
    view.show();
    // The three choices cover an item in a nested popup, one in a plain popup and one that sits on
    // the menu bar itself.
    test::choose_menu(view, id::kSpeedVeryLow);
    test::choose_menu(view, id::kCom3);
    test::choose_menu(view, id::kFuseBits);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].id, id::kSpeedVeryLow);
    EXPECT_EQ(commands[1].id, id::kCom3);
    EXPECT_EQ(commands[2].id, id::kFuseBits);
    // The handler set no mark, so none is shown.
    EXPECT_FALSE(view.menu_action(id::kCom3)->isChecked());
}

TEST_F(MainWindowView, ClosingTheWindowOrEscIsTheDialogsCancelAndTheProgramDecides)
{
    view.show();
    // close() does not close the window here; it only sends the Cancel command, and the fixture's
    // callback does no more than record it.
    view.close();
    EXPECT_TRUE(view.isVisible());
    QTest::keyClick(&view, Qt::Key_Escape);
    // Esc pressed while a button has the focus reaches the window too.
    QTest::keyClick(view.control(id::kCheck), Qt::Key_Escape);
    // One command from close() and one from each of the two Esc keys.
    ASSERT_EQ(commands.size(), 3u);
    for (const auto& c : commands)
        EXPECT_EQ(c.id, id::kCancel);

    // This is the way the program really closes the window: it disappears and no further Cancel is
    // sent, so the count stays at three.
    view.close_for_good();
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(commands.size(), 3u);
}
