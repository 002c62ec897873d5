// The dialog layer's services answered on a console: every message box is
// printed on standard error as one block "CAPTION: TEXT" (a caption that ends
// in a colon, such as "Info:", is not given a second one), OK/Cancel questions
// are answered OK with --yes and Cancel otherwise, the activity line is shown
// as progress. Everything shown is also recorded, so that the outcome of the
// command can be judged from what the user was told.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/activity_progress.h"
#include "dialog/ui.h"
#include "tavrik/app/app_state.h"

namespace tavrik::cli {

struct ShownBox {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgAnswer answer;
};

class ConsoleUi : public UiServices {
public:
    ConsoleUi(std::ostream& err, bool terminal, bool answer_yes)
        : err_(err), progress_(err, terminal), yes_(answer_yes)
    {
    }

    MsgAnswer message_box(const std::string& text, const std::string& caption, MsgButtons buttons,
                          const DialogModel* owner) override;
    void beep() override {}
    std::optional<std::string> open_file(const OpenFileRequest& request) override;
    void shell_open(const std::string&) override {}
    void repaint(const DialogModel& dialog) override;
    // A tool dialog runs the script given for it (once) and is then closed.
    int run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                   const DialogModel* owner) override;

    // What the next tool dialog does once it has opened: `press` clicks a
    // control (an auto check box toggles itself first).
    using DialogScript =
        std::function<void(DialogModel& dialog, const std::function<void(int id)>& press)>;
    void script_dialog(DialogScript script) { dialog_script_ = std::move(script); }

    // The state whose memory sizes turn progress addresses into shares.
    void watch_state(const AppState* s) { state_ = s; }
    // The path the next open-file dialog answers with (once).
    void choose_file(std::string path) { file_ = std::move(path); }
    // While the window initialises, its offer to reopen the last file is
    // accepted without a word: declining it would unmark the file in
    // tavrik.cfg, which a batch run must not do behind the user's back.
    void set_starting(bool on) { starting_ = on; }
    // Ends a progress bar drawn in place.
    void finish() { progress_.finish(); }

    // What was shown since the last mark_command().
    void mark_command();
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<std::string>& activity() const { return activity_; }

private:
    std::ostream& err_;
    ActivityProgress progress_;
    bool yes_;
    bool starting_ = false;
    const AppState* state_ = nullptr;
    std::optional<std::string> file_;
    DialogScript dialog_script_;
    std::vector<ShownBox> boxes_;
    std::vector<std::string> activity_;
};

// True for the start-up question "Open '...' ?" of the last file.
bool is_last_file_offer(const std::string& text, const std::string& caption, MsgButtons buttons);

} // namespace tavrik::cli
