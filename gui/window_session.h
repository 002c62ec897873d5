// A program's main window on screen: builds the view from the program's
// window model, runs the window initialisation, hands every user action to
// the program as a command and ends the program when the window has been
// ended. The program is reached only through the calls given.
#pragma once

#include <functional>
#include <memory>

#include "dialog/dialog_model.h"

namespace tavrik::gui {

class DialogView;
class QtUi;

struct ProgramCalls {
    std::function<void()> init;          // the window initialisation
    std::function<void(int id)> command;  // one command by control or menu id
    std::function<bool()> ended;         // the main window has been ended
    std::function<void()> end;           // the end of the program
};

class WindowSession {
public:
    // `model` is the program's main window (null: none, the session ends at
    // once); the program runs on a platform whose ui is `ui`.
    WindowSession(DialogModel* model, QtUi& ui, ProgramCalls calls);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Shows the window centred and runs the window initialisation; the
    // program may already have ended when this returns (see finished()).
    void open();
    bool finished() const { return finished_; }
    DialogView* view() const { return view_.get(); }

    // Called after the window initialisation and after every command the
    // user started (the bench keeps its chip then).
    std::function<void()> after_command;
    // Called once when the program has ended (to quit the event loop).
    std::function<void()> on_finished;

private:
    void dispatch(int id);
    void command_done();

    QtUi& ui_;
    ProgramCalls calls_;
    std::unique_ptr<DialogView> view_;
    int depth_ = 0;
    bool initialising_ = false;
    bool finished_ = false;
};

} // namespace tavrik::gui
