// Opening a file without the open-file dialog: dropped onto the window from
// the desktop, or chosen again from File > Recent Files.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "gui/main_window_files.h"
#include "gui/menu_mnemonics.h"
#include "gui/recent_files.h"
#include "gui/text_conv.h"
#include "gui_bench.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using test::GuiBench;

namespace {

// Drags `path` onto the main window and drops it there; whether the window
// took the drag.
bool drop_file(GuiBench& b, const std::filesystem::path& path)
{
    // Both events carry only a pointer to this object, so it has to outlive them; sendEvent
    // delivers before it returns, which makes a local variable enough.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(gui::to_qstring(path.string()))});
    const QPoint at = b.view().rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.view(), &enter);
    // A window that refuses the drag is never sent a drop by Qt, so none is sent here either. A
    // true result means only that the drag was taken: notes.doc below is accepted as a drag and
    // then refused with an error box.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.view(), &drop);
    return true;
}

// The entries' texts in menu order, without their mnemonic marks, so that they compare with plain
// strings such as "1 " followed by the path.
QStringList recent_menu_texts(GuiBench& b)
{
    QStringList out;
    for (QAction* a : b.session->files()->recent_menu()->actions())
        out << gui::without_mnemonic(a->text());
    return out;
}

// Chooses entry `index` of File > Recent Files with the mouse.
void choose_recent(GuiBench& b, int index)
{
    QMenuBar* bar = b.view().menu_bar();
    QMenu* file_menu = b.view().menu_of(id::kFileOpen);
    QMenu* recent = b.session->files()->recent_menu();
    // An action is no widget and cannot be clicked itself; the click goes to the menu bar, at the
    // place where it draws the File entry.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file_menu->menuAction()).center());
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(file_menu->isVisible());
    // The Right key opens the submenu of the active action, so that action has to be set first.
    file_menu->setActiveAction(recent->menuAction());
    QTest::keyClick(file_menu, Qt::Key_Right);
    ASSERT_TRUE(recent->isVisible());
    // The index counts from 0 while the menu numbers from 1: index 1 is the entry shown as "2
    // ...".
    QAction* entry = recent->actions().at(index);
    QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(entry).center());
}

void open_with_dialog(GuiBench& b, const std::filesystem::path& path)
{
    b.ui.file_dialog_hook = [path](QFileDialog&) { return std::optional<std::string>(path.string()); };
    b.choose(id::kFileOpen);
    // Without this, the next file dialog would be answered with the same path.
    b.ui.file_dialog_hook = nullptr;
}

} // namespace

TEST(OpeningFiles, AFileDroppedOntoTheWindowIsOpenedAsFileOpenWouldAndAnUnusableOneIsRefused)
{
    GuiBench b;
    const std::vector<uint8_t> code{0x0C, 0x94, 0x2A, 0x00};
    test::write_file(b.dir.file("dropped.hex"), test::hex_file(code));
    test::write_file(b.dir.file("notes.doc"), "text\n");
    ASSERT_TRUE(b.start());
    int dialogs = 0;
    // Counts the dialogs and answers each with no file, so a dialog shown by mistake is noticed
    // and cannot load anything.
    b.ui.file_dialog_hook = [&](QFileDialog&) {
        ++dialogs;
        return std::optional<std::string>();
    };

    ASSERT_TRUE(drop_file(b, b.dir.file("dropped.hex")));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(test::shown_text(b.view(), id::kCurrentFile), "dropped.hex");
    EXPECT_TRUE(b.boxes.empty());
    b.click(id::kWrite);
    // The text after << is evaluated only when the check fails, that is when a box exists for
    // last_box() to return.
    EXPECT_TRUE(b.boxes.empty()) << b.last_box()->text;
    for (std::size_t i = 0; i < code.size(); ++i)
        EXPECT_EQ(b.chip().flash()[i], code[i]);

    ASSERT_TRUE(drop_file(b, b.dir.file("notes.doc")));
    ASSERT_EQ(b.boxes.size(), 1u);
    EXPECT_EQ(b.boxes[0].caption, "Error");
    // rfind with position 0 tests for a prefix, so the rest of the message is left open.
    EXPECT_EQ(b.boxes[0].text.rfind("Open Error!", 0), 0u) << b.boxes[0].text;
    // The refused file does not displace the one opened before it.
    EXPECT_EQ(b.state.CurrentFileName, "dropped.hex");

    // A later File > Open asks again.
    b.choose(id::kFileOpen);
    EXPECT_EQ(dialogs, 1);
}

TEST(OpeningFiles, RecentFilesListsTheFilesOpenedNewestFirstAndOpensThem)
{
    GuiBench b;
    for (const char* name : {"a.hex", "b.hex"})
        test::write_file(b.dir.file(name), test::hex_file({0x11, 0x22}));
    ASSERT_TRUE(b.start());
    EXPECT_TRUE(recent_menu_texts(b).isEmpty());
    EXPECT_FALSE(b.session->files()->recent_menu()->isEnabled());

    const auto full = [&](const char* name) {
        return gui::to_qstring(std::filesystem::weakly_canonical(b.dir.file(name)).string());
    };
    open_with_dialog(b, b.dir.file("a.hex"));
    open_with_dialog(b, b.dir.file("b.hex"));
    // Opening a.hex a second time moves it to the front instead of adding a third entry: a, b, a
    // gives a, b.
    open_with_dialog(b, b.dir.file("a.hex"));
    EXPECT_EQ(recent_menu_texts(b), (QStringList{"1 " + full("a.hex"), "2 " + full("b.hex")}));

    // Choosing b.hex opens it without the dialog and puts it first.
    b.ui.file_dialog_hook = [](QFileDialog&) -> std::optional<std::string> {
        ADD_FAILURE() << "the open-file dialog was shown";
        return std::nullopt;
    };
    // The list is a, b at this point, so index 1 is b.hex.
    ASSERT_NO_FATAL_FAILURE(choose_recent(b, 1));
    EXPECT_EQ(b.state.CurrentFileName, "b.hex");
    EXPECT_EQ(recent_menu_texts(b), (QStringList{"1 " + full("b.hex"), "2 " + full("a.hex")}));
    // The list is kept for the next start in the start folder.
    EXPECT_EQ(gui::RecentFiles(gui::to_qstring(b.dir.path().string())).paths(),
              (QStringList{full("b.hex"), full("a.hex")}));

    // A file that has gone since is refused as File > Open refuses it.
    std::filesystem::remove(b.dir.file("a.hex"));
    // Choosing b.hex has swapped the two, so index 1 is now a.hex, the file just removed.
    ASSERT_NO_FATAL_FAILURE(choose_recent(b, 1));
    ASSERT_NE(b.last_box(), nullptr);
    EXPECT_EQ(b.last_box()->caption, "Error");
    EXPECT_EQ(b.state.CurrentFileName, "b.hex");
}
