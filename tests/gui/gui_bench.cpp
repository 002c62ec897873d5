/*
 * Runs the window program under Qt and works it with simulated mouse and key events. GuiProgram's
 * constructor hooks the ui so that message boxes, opened URLs, beeps and activity texts are
 * recorded, and boxes are answered at once. start() then creates the session whose view the click
 * helpers act on. GuiBench supplies the simulated platform, which must be set before start().
 */
#include "gui_bench.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include "gui/text_conv.h"
#include "support/bench_app.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

namespace tavrik::test {

QApplication& qt_app()
{
    // QApplication keeps references to argc and argv, so they are static and live as long as it
    // does.
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform is read when QApplication is constructed, so the default must be set before
        // that; a value already in the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A failed ASSERT leaves only this helper, and the calling test goes on.
void click_control(gui::DialogView& view, int id)
{
    QWidget* w = view.control(id);
    ASSERT_NE(w, nullptr) << "no control " << id;
    if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        // A check box reacts to clicks on its box and its text.
        QStyleOptionButton opt;
        // The indicator's rectangle is asked of the style, as the middle of a wide check box may
        // lie beyond its text.
        opt.initFrom(cb);
        const QRect box = cb->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, cb);
        QTest::mouseClick(cb, Qt::LeftButton, {}, box.center());
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton);
}

void choose_menu(gui::DialogView& view, int id)
{
    QAction* action = view.menu_action(id);
    ASSERT_NE(action, nullptr) << "no menu item " << id;
    QMenuBar* bar = view.menu_bar();
    QMenu* menu = view.menu_of(id);
    // An item without a popup sits on the menu bar itself and is clicked there.
    if (!menu) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
        return;
    }
    // The popups from the menu bar down to the item's own.
    std::vector<QMenu*> chain;
    // Walks up through the parent menus, inserting at the front, so the outermost comes first: for
    // Options > Speed > Fast the chain is Options, Speed.
    for (QMenu* m = menu; m; m = qobject_cast<QMenu*>(m->parent()))
        chain.insert(chain.begin(), m);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(chain.front()->menuAction()).center());
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // A submenu opens on a pause over its item; the arrow key opens it
        // at once.
        QMenu* parent = chain[i - 1];
        ASSERT_TRUE(parent->isVisible()) << "menu did not open";
        QTest::mouseMove(parent, parent->actionGeometry(chain[i]->menuAction()).center());
        // The Right key acts on the active item, so the submenu's item is made active first.
        parent->setActiveAction(chain[i]->menuAction());
        QTest::keyClick(parent, Qt::Key_Right);
    }
    ASSERT_TRUE(menu->isVisible()) << "menu did not open";
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// Reads a line edit, or the edit part of a combo box. Other controls, and a combo box that is not
// editable, give an empty string.
std::string shown_text(const gui::DialogView& view, int control_id)
{
    auto* e = qobject_cast<QLineEdit*>(view.control(control_id));
    if (auto* box = qobject_cast<QComboBox*>(view.control(control_id)))
        e = box->lineEdit();
    return e ? trim_right(gui::to_std(e->text())) : std::string();
}

// Measures each character against the first one and returns the deviating ones with their widths,
// each once; an empty result means equal widths. Empty text returns "no text", so it cannot pass
// as equal.
std::string unequally_wide(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return "no text";
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text.front());
    std::set<QChar> wrong;
    for (const QChar c : text)
        if (c != QLatin1Char('\n') && metrics.horizontalAdvance(c) != width)
            wrong.insert(c);
    std::string said;
    for (const QChar c : wrong)
        said += "'" + gui::to_std(QString(c)) + "' " + std::to_string(metrics.horizontalAdvance(c)) + " ";
    return said;
}

GuiBench::GuiBench(const std::string& part)
{
    platform = bench.platform(ui);
    // An empty part name leaves the bench without a chip and without the parallel adapter.
    if (!part.empty()) {
        bench.insert_target(part);
        bench.connect_parallel(0x378);
    }
}

GuiProgram::GuiProgram()
{
    qt_app();
    std::filesystem::copy_file(source_dir() / "data" / "tavrik.ini", dir.file("tavrik.ini"));

    ui.message_box_hook = [this](QMessageBox& box) {
        SeenBox seen;
        seen.text = gui::to_std(box.text());
        seen.caption = gui::to_std(box.windowTitle());
        seen.has_ok = box.button(QMessageBox::Ok) != nullptr;
        seen.has_cancel = box.button(QMessageBox::Cancel) != nullptr;
        // The session is null until start() has got past process_start, so an earlier box counts
        // as not owned.
        seen.owned_by_main_window = session && box.parentWidget() == session->view();
        seen.blocks_main_window = QApplication::activeModalWidget() == &box;
        seen.caption_fits = box.width() >
                            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle());
        boxes.push_back(seen);
        // Called while the box is still open and already recorded, before it is answered.
        if (during_box)
            during_box(box);
        QMessageBox::StandardButton b = QMessageBox::Ok;
        // Only boxes with a Cancel button use up a queued answer. With Cancel queued, a box
        // offering OK alone gets OK, and the next one with Cancel gets the queued answer.
        if (seen.has_cancel && !answers_.empty()) {
            b = answers_.front();
            answers_.pop_front();
        }
        QTest::mouseClick(box.button(b), Qt::LeftButton);
    };
    ui.open_url_hook = [this](const QUrl& url) {
        opened_urls.push_back(gui::to_std(url.toString()));
        return true;
    };
    ui.beep_hook = [this] { ++beeps; };
    ui.after_repaint = [this](const gui::DialogView& v) {
        const QWidget* line = v.control(id::kActivityLine);
        SeenActivity now{shown_text(v, id::kActivityLine), line && line->isEnabled()};
        // Repaints that change nothing add no entry; a change of the enabled state alone does.
        if (activity.empty() || !(activity.back() == now))
            activity.push_back(now);
    };
}

GuiProgram::~GuiProgram()
{
    // The session was given state and ui, so it is destroyed while both still exist.
    session.reset();
}

bool GuiProgram::start(const std::optional<std::string>& file_argument)
{
    // On false no session exists, so a test must check the result before using the view.
    if (!process_start(state, platform))
        return false;
    session = std::make_unique<gui::MainWindowSession>(state, ui);
    // Set before open(), so that a finish during opening is counted too.
    session->on_finished = [this] { ++finished_calls; };
    session->open(file_argument);
    return true;
}

// Drops neighbours that differ only in the enabled state: "writing....." enabled, then disabled,
// then "OK" gives two texts.
std::vector<std::string> GuiProgram::activity_texts() const
{
    std::vector<std::string> out;
    for (const auto& a : activity)
        if (out.empty() || out.back() != a.text)
            out.push_back(a.text);
    return out;
}

std::vector<std::string> GuiBench::instructions_seen() { return test::instructions_seen(bench); }

// Writes Intel HEX with up to 16 data bytes a record, so 20 bytes give records of 16 and 4. The
// four-digit address limits the input to 64 KB; empty input yields just the end record.
std::string hex_file(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char line[64];
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
        // The sum covers length, both address bytes and data; the record type is 00 and adds
        // nothing.
        unsigned sum = static_cast<unsigned>(n + (at >> 8) + (at & 0xFF));
        std::snprintf(line, sizeof line, ":%02X%04X00", static_cast<unsigned>(n),
                      static_cast<unsigned>(at));
        out += line;
        for (std::size_t i = 0; i < n; ++i) {
            std::snprintf(line, sizeof line, "%02X", bytes[at + i]);
            out += line;
            sum += bytes[at + i];
        }
        // The two's complement of the sum: a single byte 01 at address 0 sums to 2 and gives FE.
        // The outer mask turns 0x100 into 00 when the sum's low byte is zero.
        std::snprintf(line, sizeof line, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        out += line;
    }
    out += ":00000001FF\n";
    return out;
}

} // namespace tavrik::test
