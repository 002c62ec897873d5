// What the reporters of both window programs share: errors and questions in
// message boxes without an owner window, and the end of the program by
// ending its main window.
#pragma once

#include <string>

#include "dialog/dialog_model.h"
#include "dialog/ui.h"
#include "platform/platform.h"
#include "report/reporter.h"

namespace tavrik {

class WindowProgramReporter : public Reporter {
public:
    // `window` and `platform` are where the program keeps its main window's
    // model (null while none is open) and its services; they are read at
    // each report.
    WindowProgramReporter(DialogModel* const& window, Platform* const& platform)
        : window_(window), platform_(platform)
    {
    }

    bool ask(const std::string& text, const std::string& caption) override
    {
        return platform_->ui->message_box(text, caption, MsgButtons::OkCancel, nullptr) ==
               MsgAnswer::Ok;
    }
    void end_program() override
    {
        if (window_)
            window_->end(1);
    }
    bool program_ending() const override { return window_ && window_->ended(); }

protected:
    void show_error(const std::string& text, const std::string& caption) override
    {
        platform_->ui->message_box(text, caption, MsgButtons::Ok, nullptr);
    }

    DialogModel* const& window_;
    Platform* const& platform_;
};

} // namespace tavrik
