// The dialog layer's blocking services on Qt: message boxes, the beep, the
// open-file dialog, handing files and web addresses to the desktop, and the
// immediate repaint of an open dialog.
//
// Tests set the hooks: each gets the real, configured widget or request in
// place of waiting for a user, so nothing blocks and the texts the user
// would see can still be checked.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QUrl>

#include "dialog/ui.h"

class QFileDialog;
class QMessageBox;
class QWidget;

namespace tavrik::gui {

class DialogView;

class QtUi : public UiServices {
public:
    // run_dialog shows a tool dialog as a window of its own over its owner,
    // which it blocks until the dialog has ended (qt_dialog_runner.cpp).
    TAVRIK_WINDOWED_UI_SERVICES;
    // On the dialog's progress row (progress_row.h), where it has one.
    void show_progress(const DialogModel& dialog, const RunProgress& progress) override;
    bool stop_asked(const DialogModel& dialog) override;

    // The views of the open dialogs, for owners and repaints.
    void attach(DialogView* view);
    void detach(const DialogView* view);
    DialogView* view_of(const DialogModel* model) const;

    // Called with the box already shown; answers by clicking one of its
    // buttons. A box left unanswered is closed, which means Cancel when it
    // has one and OK otherwise.
    std::function<void(QMessageBox&)> message_box_hook;
    // Called with the configured dialog in place of showing it; returns the
    // chosen path or nothing for Cancel.
    std::function<std::optional<std::string>(QFileDialog&)> file_dialog_hook;
    // The file the next open-file request (not a save) takes in place of
    // asking: one dropped onto the window or chosen from the recent files.
    std::optional<std::string> next_open_file;
    // Called with the address in place of the desktop's handler.
    std::function<bool(const QUrl&)> open_url_hook;
    // Called in place of the system sound.
    std::function<void()> beep_hook;
    // Called with a tool dialog shown and opened in place of waiting for the
    // user; a dialog still open afterwards is closed (its Cancel).
    std::function<void(DialogView&)> dialog_hook;
    // Called after each repaint of a dialog, once its widgets show the model.
    std::function<void(const DialogView&)> after_repaint;

private:
    std::map<const DialogModel*, DialogView*> views_;
};

// What a shell open hands to the desktop: web and file addresses as they
// are, anything else as a local file relative to the current directory.
QUrl url_for_target(const std::string& target);

} // namespace tavrik::gui
