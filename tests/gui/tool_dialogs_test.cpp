// The two tool dialogs on screen: opened from the main window's menu, used
// through their real widgets, and pictured for the documentation.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "gui/text_conv.h"
#include "gui_bench.h"
#include "tavrik/resources/main_window.h"
#include "tavrik/resources/tool_dialogs.h"

using namespace tavrik;
using test::GuiBench;

namespace {

// The picture of a dialog: always into the build folder, into docs/ when asked for.
void save_screenshot(QWidget& dialog, const char* name)
{
    const QPixmap shot = dialog.grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/") +
                              QString::fromLatin1(name),
                          "PNG"));
    if (qEnvironmentVariable("TAVRIK_UPDATE_SCREENSHOT") == QStringLiteral("1")) {
        const auto docs = test::source_dir() / "docs" / name;
        EXPECT_TRUE(shot.save(QString::fromStdString(docs.string()), "PNG"));
    }
}

std::string line_edit_text(gui::DialogView& d, int id)
{
    return gui::to_std(qobject_cast<QLineEdit*>(d.control(id))->text());
}

QPlainTextEdit* listing(gui::DialogView& d)
{
    return qobject_cast<QPlainTextEdit*>(d.control(data_id::kListing));
}

// Selects `count` characters at `position` of the listing (as the widget
// counts them, lines ending in LF) and types `keys` over them.
void type_over(gui::DialogView& d, int position, int count, const char* keys)
{
    QPlainTextEdit* e = listing(d);
    e->setFocus();
    QTextCursor cur = e->textCursor();
    cur.setPosition(position);
    cur.setPosition(position + count, QTextCursor::KeepAnchor);
    e->setTextCursor(cur);
    QTest::keyClicks(e, QString::fromLatin1(keys));
}

} // namespace

TEST(ToolDialogsOnScreen, FuseBitsWritesBothLockBitsThroughTheWidgets)
{
    using namespace fuse_id;
    GuiBench b("AT90S2313");
    ASSERT_TRUE(b.start());
    b.enable_trace_of_chip();
    const bool opened = b.choose_and_use_dialog(id::kFuseBits, [&](gui::DialogView& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Serial Programming Instructions"));
        EXPECT_EQ(d.parentWidget(), &b.view());
        EXPECT_EQ(d.windowModality(), Qt::WindowModal);
        EXPECT_EQ(line_edit_text(d, kByte1), "58");
        EXPECT_EQ(line_edit_text(d, kByte4), "00");
        EXPECT_TRUE(d.control(kWriteLockBits)->isEnabled());
        EXPECT_FALSE(d.control(kWriteRcen)->isEnabled());
        EXPECT_TRUE(d.control(kReadLockBits)->isHidden());
        save_screenshot(d, "screenshot-fuse-bits.png");

        // Typed letters become capitals, as in an upper-case edit box.
        auto* box2 = qobject_cast<QLineEdit*>(d.control(kByte2));
        box2->clear();
        QTest::keyClicks(box2, QStringLiteral("0a"));
        EXPECT_EQ(line_edit_text(d, kByte2), "0A");
        EXPECT_EQ(d.model().text(kByte2), "0A");

        test::click_control(d, kLb1);
        test::click_control(d, kLb2);
        test::click_control(d, kWriteLockBits);
        EXPECT_EQ(line_edit_text(d, kStatus), "OK");
        EXPECT_FALSE(d.control(kStatus)->isEnabled());
        test::click_control(d, kDone);
        EXPECT_TRUE(d.model().ended());
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(b.chip().lock1_programmed());
    EXPECT_TRUE(b.chip().lock2_programmed());
    const auto seen = b.instructions_seen();
    EXPECT_NE(std::find_if(seen.begin(), seen.end(),
                           [](const std::string& i) { return i.rfind("AC F9 AC F9", 0) == 0; }),
              seen.end());
    EXPECT_EQ(test::shown_text(b.view(), id::kActivityLine), "");
    EXPECT_TRUE(b.boxes.empty());
}

// Esc and the close box send the dialog's Cancel, which is Done; Enter in a
// byte box presses the default button, Done as well.
TEST(ToolDialogsOnScreen, EscapeEnterAndTheCloseBoxEndTheFuseBitsDialogLikeDone)
{
    struct Way {
        const char* name;
        std::function<void(gui::DialogView&)> end;
    };
    const auto key_in_box = [](Qt::Key key) {
        return [key](gui::DialogView& d) {
            QWidget* box = d.control(fuse_id::kByte1);
            box->setFocus();
            QTest::keyClick(box, key);
        };
    };
    for (const Way& way : {Way{"Esc", key_in_box(Qt::Key_Escape)},
                           Way{"Enter", key_in_box(Qt::Key_Return)},
                           Way{"close box", [](gui::DialogView& d) { d.close(); }}}) {
        SCOPED_TRACE(way.name);
        GuiBench b("ATmega8");
        ASSERT_TRUE(b.start());
        int result = -1;
        b.ui.dialog_hook = [&](gui::DialogView& d) {
            EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
            way.end(d);
            result = d.model().ended() ? d.model().end_result() : -1;
        };
        b.choose(id::kFuseBits);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(test::shown_text(b.view(), id::kActivityLine), "");
    }
}

TEST(ToolDialogsOnScreen, DataWindowEditsAByteAndGuardsTheAddresses)
{
    using namespace data_id;
    GuiBench b("AT90S1200");
    ASSERT_TRUE(b.start());
    b.enable_trace_of_chip();
    const bool opened = b.choose_and_use_dialog(id::kDataWindow, [&](gui::DialogView& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("EEPROM (max. 2048 bytes)"));
        EXPECT_EQ(d.parentWidget(), &b.view());
        EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
        // Wide enough for its whole title.
        EXPECT_GT(d.width(), QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                                 .horizontalAdvance(d.windowTitle()) + 60);
        QPlainTextEdit* e = listing(d);
        const QString original = e->toPlainText();
        EXPECT_EQ(original.count(QLatin1Char('\n')), 64);
        EXPECT_TRUE(original.startsWith(QStringLiteral("0000: FF \n0001: FF \n")));
        // Its columns line up: every character it shows (the addresses 0000
        // to 003F have all 16 hex digits) is as wide as the others.
        EXPECT_EQ(test::unequally_wide(original, e->font()), "")
            << "in " << gui::to_std(QFontInfo(e->font()).family());
        save_screenshot(d, "screenshot-data-window.png");

        // Line 5's data digits, typed in lower case (lines are 10 characters here).
        type_over(d, 5 * 10 + 6, 2, "5a");
        EXPECT_EQ(e->toPlainText().mid(50, 9), QStringLiteral("0005: 5A "));
        // A key in line 3's address brings the listing back, line 5's edit kept.
        type_over(d, 3 * 10 + 2, 0, "7");
        QString expected = original;
        expected.replace(5 * 10 + 6, 2, QStringLiteral("5A"));
        EXPECT_EQ(e->toPlainText(), expected);

        // Typed at a caret, the digits go over the listing's, not between them.
        type_over(d, 6 * 10 + 6, 0, "3c");
        EXPECT_EQ(e->toPlainText().mid(60, 10), QStringLiteral("0006: 3C \n"));
        EXPECT_EQ(e->toPlainText().size(), original.size());

        test::click_control(d, kWriteData);
        EXPECT_EQ(gui::to_std(qobject_cast<QLineEdit*>(d.control(kStatus))->text()), " ");
        // The window's close box is Exit.
        d.close();
        EXPECT_TRUE(d.model().ended());
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(b.chip().eeprom()[5], 0x5A);
    EXPECT_EQ(b.chip().eeprom()[6], 0x3C);
    std::vector<std::string> writes;
    for (const auto& i : b.instructions_seen())
        if (i.rfind("C0", 0) == 0)
            writes.push_back(i.substr(0, 11));
    EXPECT_EQ(writes, (std::vector<std::string>{"C0 00 05 5A", "C0 00 06 3C"}));
    EXPECT_TRUE(b.boxes.empty());
}

// The user drags the data window larger: the listing takes the room and
// shows more lines; dragged smaller than it opened, the window keeps its
// first size and every button stays inside it.
TEST(ToolDialogsOnScreen, TheDataWindowsListingGrowsWithTheWindow)
{
    using namespace data_id;
    GuiBench b("ATmega8");
    ASSERT_TRUE(b.start());
    const bool opened = b.choose_and_use_dialog(id::kDataWindow, [&](gui::DialogView& d) {
        QPlainTextEdit* e = listing(d);
        const auto lines_shown = [e] { return e->viewport()->height() / e->fontMetrics().lineSpacing(); };
        const auto buttons_inside = [&d] {
            for (int id : {kReadData, kWriteData, kExit, kStatus}) {
                QWidget* w = d.control(id);
                const QRect place(w->mapTo(&d, QPoint(0, 0)), w->size());
                if (!d.rect().contains(place))
                    return false;
            }
            return true;
        };
        const QSize first = d.size();
        const int first_lines = lines_shown();
        const int exit_to_right_edge = d.width() - d.control(kExit)->mapTo(&d, QPoint(0, 0)).x();
        ASSERT_GT(first_lines, 0);
        EXPECT_TRUE(buttons_inside());

        d.resize(first.width() + 200, first.height() + 300);
        QCoreApplication::processEvents();
        EXPECT_EQ(d.size(), QSize(first.width() + 200, first.height() + 300));
        EXPECT_GE(lines_shown(), first_lines + 300 / e->fontMetrics().lineSpacing() - 1);
        EXPECT_EQ(d.width() - d.control(kExit)->mapTo(&d, QPoint(0, 0)).x(), exit_to_right_edge);
        EXPECT_TRUE(buttons_inside());

        d.resize(first.width() / 2, first.height() / 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(d.size(), first);
        EXPECT_EQ(lines_shown(), first_lines);
        EXPECT_TRUE(buttons_inside());
        test::click_control(d, kExit);
    });
    EXPECT_TRUE(opened);
}

// A line deleted with its selection and Delete, or joined to the one above
// by Backspace at its start: Write Data refuses the listing before it
// writes anything, naming the line that moved.
TEST(ToolDialogsOnScreen, DataWindowRefusesAListingWithADeletedOrJoinedLine)
{
    using namespace data_id;
    struct Way {
        const char* name;
        int from, to;  // the selection (lines are 10 characters here)
        Qt::Key key;
    };
    for (const Way& way : {Way{"line 3 selected, Delete", 3 * 10, 4 * 10, Qt::Key_Delete},
                           Way{"Backspace at the start of line 4", 4 * 10, 4 * 10, Qt::Key_Backspace}}) {
        SCOPED_TRACE(way.name);
        GuiBench b("ATmega8");
        ASSERT_TRUE(b.start());
        b.enable_trace_of_chip();
        std::string status;
        const bool opened = b.choose_and_use_dialog(id::kDataWindow, [&](gui::DialogView& d) {
            type_over(d, 1 * 10 + 6, 2, "5A");
            QPlainTextEdit* e = listing(d);
            QTextCursor cur = e->textCursor();
            cur.setPosition(way.from);
            cur.setPosition(way.to, QTextCursor::KeepAnchor);
            e->setTextCursor(cur);
            QTest::keyClick(e, way.key);
            test::click_control(d, kWriteData);
            status = line_edit_text(d, kStatus);
            test::click_control(d, kExit);
        });
        EXPECT_TRUE(opened);
        ASSERT_EQ(b.boxes.size(), 1u);
        EXPECT_EQ(b.last_box()->text, "Line 0004 stands where 0003 belongs: nothing was written.");
        EXPECT_EQ(status, " ");
        for (const auto& i : b.instructions_seen())
            EXPECT_NE(i.rfind("C0", 0), 0u) << i;
        EXPECT_EQ(b.chip().eeprom(), std::vector<uint8_t>(b.chip().eeprom().size(), 0xFF));
    }
}

// Without a test hook the dialog runs its own event loop, as for a user,
// until its procedure ends it.
TEST(ToolDialogsOnScreen, TheDataWindowWaitsForTheUserUntilExit)
{
    GuiBench b("ATmega8");
    ASSERT_TRUE(b.start());
    bool seen_open = false;
    // Looks for the dialog until it has opened (its listing read), then
    // uses it as a person would.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = dynamic_cast<gui::DialogView*>(w);
            if (!d || !d->isVisible() || d == &b.view() ||
                d->model().text(data_id::kListing).size() < 2 ||
                d->model().text(data_id::kStatus) != " ")
                continue;
            poll.stop();
            seen_open = d->windowTitle() == QStringLiteral("EEPROM (max. 2048 bytes)");
            test::click_control(*d, data_id::kReadData);
            test::click_control(*d, data_id::kExit);
            return;
        }
    });
    poll.start();
    b.choose(id::kDataWindow);
    EXPECT_TRUE(seen_open);
    EXPECT_TRUE(b.boxes.empty());
    EXPECT_EQ(test::shown_text(b.view(), id::kActivityLine), "");
}

// Memory > Fuses... through its widgets: Read, a byte typed into its hex
// box, a field chosen by key, a tick that programs RSTDISBL, Write and the
// question it asks (Cancel the default), and the chip after each answer.
TEST(ToolDialogsOnScreen, FusesFollowTheWidgetsAndWriteAfterTheQuestion)
{
    using namespace fuses_id;
    GuiBench b("ATtiny85");
    ASSERT_TRUE(b.start());
    bool cancel_was_default = false;
    const bool opened = b.choose_and_use_dialog(id::kFuses, [&](gui::DialogView& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Fuses"));
        EXPECT_EQ(d.parentWidget(), &b.view());
        EXPECT_EQ(line_edit_text(d, hex_box(1)), "DF");
        save_screenshot(d, "screenshot-fuses.png");
        test::click_control(d, kRead);
        EXPECT_EQ(line_edit_text(d, kStatus), "OK");

        auto* low = qobject_cast<QLineEdit*>(d.control(hex_box(0)));
        low->selectAll();
        QTest::keyClicks(low, QStringLiteral("e2"));
        EXPECT_FALSE(qobject_cast<QCheckBox*>(d.control(bit_box(0, 7)))->isChecked());  // CKDIV8
        auto* sut = qobject_cast<QComboBox*>(d.control(field_list(1)));
        ASSERT_NE(sut, nullptr);
        EXPECT_EQ(sut->currentText(), QStringLiteral("10"));
        sut->setFocus();
        QTest::keyClick(sut, Qt::Key_Down);
        EXPECT_EQ(line_edit_text(d, hex_box(0)), "F2");
        test::click_control(d, kWrite);
        EXPECT_EQ(b.chip().fuse_low(), 0xF2);
        EXPECT_TRUE(b.boxes.empty());

        test::click_control(d, bit_box(1, 7));  // RSTDISBL
        EXPECT_EQ(line_edit_text(d, hex_box(1)), "5F");
        b.during_box = [&](QMessageBox& box) {
            cancel_was_default = box.defaultButton() == box.button(QMessageBox::Cancel);
        };
        b.answer(QMessageBox::Cancel);
        test::click_control(d, kWrite);
        EXPECT_EQ(b.chip().fuse_high(), 0xDF);
        b.answer(QMessageBox::Ok);
        test::click_control(d, kWrite);
        EXPECT_EQ(b.chip().fuse_high(), 0x5F);
        test::click_control(d, kClose);
        EXPECT_TRUE(d.model().ended());
    });
    EXPECT_TRUE(opened);
    ASSERT_EQ(b.boxes.size(), 2u);
    EXPECT_EQ(b.boxes[0].text, "hfuse=0x5F programs RSTDISBL: the chip will then need a high-voltage programmer.\n\n"
                               "Write it all the same?");
    EXPECT_TRUE(b.boxes[0].has_cancel);
    EXPECT_TRUE(cancel_was_default);
}
