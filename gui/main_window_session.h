// The programmer's main window on screen: builds the view from the
// program's window model, runs the window initialisation, hands every user
// action to the program as a command and ends the program when the window
// has been ended.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tavrik/app/app_state.h"

namespace tavrik::gui {

class DialogView;
class QtUi;

class MainWindowSession {
public:
    // `state` has been through process_start with a platform whose ui is `ui`.
    MainWindowSession(AppState& state, QtUi& ui);
    ~MainWindowSession();
    MainWindowSession(const MainWindowSession&) = delete;
    MainWindowSession& operator=(const MainWindowSession&) = delete;

    // Shows the window centred and runs the window initialisation; the
    // program may already have ended when this returns (see finished()).
    void open(const std::optional<std::string>& file_argument);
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

    AppState& state_;
    QtUi& ui_;
    std::unique_ptr<DialogView> view_;
    int depth_ = 0;
    bool initialising_ = false;
    bool finished_ = false;
};

} // namespace tavrik::gui
