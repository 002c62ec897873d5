// The window program on the simulated bench, driven through its real
// widgets: a fresh start directory with the shipped tavrik.ini, a bench with
// a chip on the parallel adapter at 0x378, the Qt dialog layer with its test
// hooks, and the main window on the offscreen screen. The program reads the
// bench's virtual clock, so its one-second pauses pass at once.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMessageBox>

#include "gui/dialog_view.h"
#include "gui/main_window_session.h"
#include "gui/qt_ui.h"
#include "bench/host/bench.h"
#include "support/temp_dir.h"
#include "tavrik/app/app_state.h"

class QApplication;

namespace tavrik::test {

// The application object of the test program (offscreen unless a platform
// was chosen), created on first use.
QApplication& qt_app();
// A first base or member that makes sure the application object exists.
struct WithQtApp {
    WithQtApp() { qt_app(); }
};

// A message box as the user saw it.
struct SeenBox {
    std::string text;
    std::string caption;
    bool has_ok = false;
    bool has_cancel = false;
    bool owned_by_main_window = false;
    bool blocks_main_window = false;  // the main window could not be used meanwhile
    bool caption_fits = false;        // the box is wider than its caption
};

// What the activity line showed after a repaint (trailing blanks cut).
struct SeenActivity {
    std::string text;
    bool enabled = false;
    bool operator==(const SeenActivity&) const = default;
};

// Presses the widget of control `id` with the mouse.
void click_control(gui::DialogView& view, int id);
// Chooses menu item `id` with the mouse, through the menu bar and any submenu.
void choose_menu(gui::DialogView& view, int id);
// The text of the activity line as shown, trailing blanks cut.
std::string shown_text(const gui::DialogView& view, int control_id);
// The characters of `text` (line ends aside) that are not as wide in `font` as
// its first one, each with its advance in pixels: none when the columns of a
// listing line up.
std::string unequally_wide(const QString& text, const QFont& font);

// The window program in a fresh start directory holding the shipped
// tavrik.ini, on whatever `platform` the caller sets before start().
class GuiProgram {
public:
    GuiProgram();
    virtual ~GuiProgram();

    // Process start, the view, the window initialisation. False when the
    // process start refused.
    bool start(const std::optional<std::string>& file_argument = std::nullopt);

    gui::DialogView& view() { return *session->view(); }
    DialogModel& window() { return *state.window; }
    void click(int id) { click_control(view(), id); }
    void choose(int menu_id) { choose_menu(view(), menu_id); }
    // Chooses `menu_id` and hands the tool dialog it opens, shown, to `use`
    // in place of the user; whether a dialog opened.
    bool choose_and_use_dialog(int menu_id, const std::function<void(gui::DialogView&)>& use)
    {
        bool opened = false;
        ui.dialog_hook = [&](gui::DialogView& d) {
            opened = true;
            use(d);
        };
        choose(menu_id);
        ui.dialog_hook = nullptr;
        return opened;
    }

    // Answers for the next OK/Cancel boxes; OK when none is left.
    void answer(QMessageBox::StandardButton b) { answers_.push_back(b); }
    // Runs inside each box, before it is answered.
    std::function<void(QMessageBox&)> during_box;

    // The activity line after each repaint, changes only.
    std::vector<std::string> activity_texts() const;
    const SeenBox* last_box() const { return boxes.empty() ? nullptr : &boxes.back(); }

    TempDir dir;
    gui::QtUi ui;
    Platform platform;
    AppState state;
    std::unique_ptr<gui::MainWindowSession> session;

    std::vector<SeenBox> boxes;
    std::vector<SeenActivity> activity;
    std::vector<std::string> opened_urls;
    int beeps = 0;
    int finished_calls = 0;

private:
    std::deque<QMessageBox::StandardButton> answers_;
};

// The program on the simulated bench with the bench's virtual clock.
class GuiBench : public GuiProgram {
public:
    // An ATmega8 on the parallel adapter at 0x378 unless `part` is empty.
    explicit GuiBench(const std::string& part = "ATmega8");

    sim::AvrTarget& chip() { return *bench.target(); }
    // Records the instructions the chip decodes from now on.
    void enable_trace_of_chip() { bench.enable_trace(true); }
    // The instructions the chip decoded while the trace was on.
    std::vector<std::string> instructions_seen();

    sim::Bench bench;
};

// A small Intel HEX file: `bytes` from address 0, 16 to a record.
std::string hex_file(const std::vector<uint8_t>& bytes);

} // namespace tavrik::test
