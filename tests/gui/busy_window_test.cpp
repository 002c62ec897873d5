// What the user does while a command runs: clicks, keys, menus and the
// close box are dropped as they come (the window shows the busy cursor),
// and nothing of it runs once the command has ended.
#include <gtest/gtest.h>

#include <filesystem>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "gui_bench.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using test::GuiBench;

namespace {

// A file of `size` bytes that takes many repaints to write.
std::vector<uint8_t> long_code(std::size_t size)
{
    std::vector<uint8_t> code(size);
    for (std::size_t i = 0; i < size; ++i)
        code[i] = static_cast<uint8_t>(i * 7 + 1);
    return code;
}

void open_file(GuiBench& b, const std::string& path)
{
    b.ui.file_dialog_hook = [path](QFileDialog&) { return std::optional<std::string>(path); };
    b.choose(id::kFileOpen);
    b.ui.file_dialog_hook = nullptr;
}

} // namespace

TEST(BusyWindow, WhatTheUserDoesDuringAWriteIsDroppedAndNothingRunsAfterIt)
{
    GuiBench b;
    const auto code = long_code(2048);
    test::write_file(b.dir.file("long.hex"), test::hex_file(code));
    ASSERT_TRUE(b.start());
    open_file(b, b.dir.file("long.hex").string());
    EXPECT_NE(b.view().cursor().shape(), Qt::BusyCursor);

    auto& v = b.view();
    bool acted = false;
    Qt::CursorShape cursor_during = Qt::ArrowCursor;
    bool menu_opened = false;
    const auto record = b.ui.after_repaint;
    b.ui.after_repaint = [&](const gui::DialogView& shown) {
        record(shown);
        if (acted || test::shown_text(shown, id::kActivityLine) != "writing.....")
            return;
        acted = true;
        cursor_during = v.cursor().shape();
        // Read, Check, the Autodetection box, the File menu by mouse and by
        // Alt+F, Enter, and the close box.
        b.click(id::kRead);
        b.click(id::kCheck);
        b.click(id::kAutodetection);
        QMenuBar* bar = v.menu_bar();
        QMenu* file_menu = v.menu_of(id::kFileOpen);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file_menu->menuAction()).center());
        QTest::keyClick(&v, Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(&v, Qt::Key_Return);
        menu_opened = file_menu->isVisible();
        v.close();
    };
    b.activity.clear();
    b.click(id::kWrite);
    b.ui.after_repaint = record;
    // Whatever the window system still held is delivered now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    ASSERT_TRUE(acted) << "the write never showed writing.....";
    EXPECT_EQ(cursor_during, Qt::BusyCursor);
    EXPECT_NE(v.cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(menu_opened);
    EXPECT_TRUE(b.boxes.empty()) << b.last_box()->text;
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(b.session->finished());
    EXPECT_FALSE(std::filesystem::exists(b.dir.file("Readback.txt")));
    EXPECT_TRUE(b.window().checked(id::kAutodetection));
    for (std::size_t i = 0; i < code.size(); ++i)
        ASSERT_EQ(b.chip().flash()[i], code[i]) << "byte " << i;

    // The window works as before, and the close box dropped during the
    // write ends nothing now.
    b.activity.clear();
    b.click(id::kCheck);
    EXPECT_FALSE(b.session->finished());
    EXPECT_TRUE(v.isVisible());
    const auto texts = b.activity_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "OK"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "reading....."), texts.end());

    // Once idle, the close box ends the program.
    v.close();
    EXPECT_TRUE(b.session->finished());
}
