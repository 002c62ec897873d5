// A dialog model shown as a Win32 modal dialog: the dialog is made from an
// in-memory template of the model's resource table, the menu and the
// decoration bitmaps from the same table. The window shows what the model
// holds (render), takes the user's changes into the model, and hands every
// command to the program by id. The dialog ends when the model has been
// ended and the outermost command has returned.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialog/dialog_model.h"

namespace tavrik::win32 {

class DialogWindow {
public:
    struct Procedure {
        std::function<void()> on_open;         // after the window has been shown
        std::function<void(int id)> on_command;
        std::function<void()> on_end;          // once, before the dialog closes
    };

    DialogWindow(DialogModel& model, Procedure procedure);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Runs the dialog modally, owned by `owner` (null: none); returns the
    // model's end result.
    int run(HWND owner);
    // The system could not create the window (run returned at once); the
    // system's error code is kept.
    bool failed() const { return failed_; }
    DWORD failure() const { return failure_; }

    DialogModel& model() { return model_; }
    HWND hwnd() const { return hwnd_; }
    // Pushes the model to the controls and paints the window at once; while
    // a command runs, handles the thread's waiting messages too.
    void repaint();
    void render();

private:
    static INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void attach(HWND hwnd);
    void build_menu();
    void set_program_icon();
    void set_bitmaps();
    void fit_client_area();
    void command(WORD id, WORD notification, HWND control);
    void take_user_change(int id, WORD notification, HWND control);
    void send(int id);
    void enter_command();
    void leave_command();
    bool busy() const { return depth_ > 0; }
    void point_at_waiting_box();
    void take_carets();
    void end_if_ended();
    void render_control(int id, HWND w);
    void render_menu();
    HFONT listing_font();

    struct Rendered {
        std::string text;
        std::vector<std::string> items;
        int cur_sel = -2;
        int checked = -1;
        int enabled = -1;
        int visible = -1;
        int fixed_font = -1;
    };

    DialogModel& model_;
    Procedure procedure_;
    HWND hwnd_ = nullptr;
    HMENU menu_ = nullptr;
    std::map<int, HWND> controls_;
    std::map<int, Rendered> rendered_;
    std::map<int, int> menu_rendered_;
    std::vector<HBITMAP> bitmaps_;
    HFONT listing_font_ = nullptr;
    int depth_ = 0;
    bool rendering_ = false;
    bool opening_ = false;
    bool ended_ = false;
    bool failed_ = false;
    DWORD failure_ = 0;
};

// Says on the standard error and in a box (when the system can still show
// one) that `program`'s window cannot be created; the program's exit code.
int window_failure_exit(const char* program, const DialogWindow& window);

} // namespace tavrik::win32
