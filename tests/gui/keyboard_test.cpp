// The main window from the keyboard: Alt and a letter open its menus and
// choose their items, Ctrl+O opens a file, F5 to F8 run Check, Read, Write
// and Verify.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "gui/menu_mnemonics.h"
#include "gui/text_conv.h"
#include "gui_bench.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using test::GuiBench;

namespace {

// The window started, active, and the open-file dialog answered with `path`.
void start_active(GuiBench& b, const std::string& path, int& dialogs)
{
    // A fatal assertion in a helper only leaves the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(b.start());
    // The hook stays installed after this function returns, so it holds its own copy of the path,
    // while the counter is the test's own variable and must still exist whenever a dialog opens.
    b.ui.file_dialog_hook = [path, &dialogs](QFileDialog&) {
        ++dialogs;
        return std::optional<std::string>(path);
    };
    // Qt matches window shortcuts against the active window, so the key clicks in the tests depend
    // on this.
    QApplication::setActiveWindow(&b.view());
}

bool contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

} // namespace

TEST(MainWindowKeys, EveryMenuAndItemHasItsOwnLetterAndAltFOpensFile)
{
    GuiBench b;
    int dialogs = 0;
    test::write_file(b.dir.file("a.hex"), test::hex_file({0x12, 0x34}));
    ASSERT_NO_FATAL_FAILURE(start_active(b, b.dir.file("a.hex").string(), dialogs));
    auto& v = b.view();

    // Within each menu, no letter is taken twice.
    std::vector<QMenu*> menus;
    // Only entries with a submenu are kept, in menu bar order, which is what the indices 0 and 2
    // below count by.
    for (QAction* a : v.menu_bar()->actions())
        if (a->menu())
            menus.push_back(a->menu());
    const auto letters_of = [](const QList<QAction*>& actions) {
        QStringList taken;
        for (QAction* a : actions) {
            if (a->isSeparator())
                continue;
            // mnemonic() gives Alt plus the letter marked with & in the text, or an empty sequence
            // when none is marked; separators have no letter and are skipped before this.
            const QKeySequence m = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(m.isEmpty()) << gui::to_std(a->text());
            taken << m.toString();
        }
        return taken;
    };
    // The sets compared are the bar itself and the menus at index 0 and 2, so the bar must have at
    // least three menus for the indexing to hold.
    for (const QList<QAction*>& actions :
         std::vector<QList<QAction*>>{v.menu_bar()->actions(), menus[0]->actions(), menus[2]->actions()}) {
        const QStringList taken = letters_of(actions);
        // The set drops repeats: Alt+F, Alt+O, Alt+F would give 2 against 3 and fail, with the
        // letters printed.
        EXPECT_EQ(QSet<QString>(taken.begin(), taken.end()).size(), taken.size()) << gui::to_std(taken.join(' '));
    }
    EXPECT_EQ(QKeySequence::mnemonic(v.menu_bar()->actions()[0]->text()), QKeySequence(Qt::ALT | Qt::Key_F));

    // Alt+F opens File; its Open item's letter opens the file.
    QMenu* file_menu = v.menu_of(id::kFileOpen);
    QTest::keyClick(&v, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(file_menu->isVisible());
    const QKeySequence open_letter = QKeySequence::mnemonic(v.menu_action(id::kFileOpen)->text());
    // Fatal, because the key pressed next is fixed as O and would mean nothing if the item had
    // another letter.
    ASSERT_EQ(open_letter, QKeySequence(Qt::ALT | Qt::Key_O));
    QTest::keyClick(file_menu, Qt::Key_O);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(file_menu->isVisible());
    EXPECT_EQ(test::shown_text(v, id::kCurrentFile), "a.hex");
}

TEST(MainWindowKeys, CtrlOOpensAndTheFunctionKeysRunTheChipCommands)
{
    GuiBench b;
    int dialogs = 0;
    const std::vector<uint8_t> code{0x0C, 0x94, 0x2A, 0x00, 0xFF, 0xCF};
    test::write_file(b.dir.file("k.hex"), test::hex_file(code));
    ASSERT_NO_FATAL_FAILURE(start_active(b, b.dir.file("k.hex").string(), dialogs));
    auto& v = b.view();

    QTest::keyClick(&v, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(test::shown_text(v, id::kCurrentFile), "k.hex");
    EXPECT_EQ(v.menu_action(id::kFileOpen)->shortcut(), QKeySequence(QKeySequence::Open));

    // The order matters: the chip starts erased, so Write has to come before Verify for the code
    // to match without a mismatch box.
    struct Case {
        Qt::Key key;
        const char* button;
        const char* shown;
    } cases[] = {
        {Qt::Key_F5, "Check", "OK"},
        {Qt::Key_F7, "Write", "OK"},
        {Qt::Key_F8, "Verify", "OK"},
        {Qt::Key_F6, "Read", "Readback.txt saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Three of the commands end in the same OK, so one left over from the previous key must
        // not count for this one.
        b.activity.clear();
        QTest::keyClick(&v, c.key);
        EXPECT_TRUE(contains(b.activity_texts(), c.shown));
        // The message is evaluated only on failure, when there is a box, so last_box() is not null
        // there.
        EXPECT_TRUE(b.boxes.empty()) << b.last_box()->text;
    }
    for (std::size_t i = 0; i < code.size(); ++i)
        EXPECT_EQ(b.chip().flash()[i], code[i]) << "byte " << i;
    EXPECT_TRUE(std::filesystem::exists(b.dir.file("Readback.txt")));
    // The button tells its key.
    EXPECT_EQ(gui::to_std(v.control(id::kWrite)->toolTip()), "Write (F7)");
}
