// What the port layer reports while the tester runs: its failures in
// message boxes, and the end of the program by ending the tester's window.
// The tester drives the lines itself: no activity or device id reaches it.
#pragma once

#include "dialog/dialog_model.h"
#include "platform/platform.h"
#include "report/reporter.h"

namespace tavrik::sondel {

class TesterReporter : public Reporter {
public:
    // Where the tester keeps its window's model and its services; read at
    // each report.
    TesterReporter(DialogModel* const& window, Platform* const& platform)
        : window_(window), platform_(platform)
    {
    }

    void activity(const std::string&) override {}
    void device_id(const std::string&) override {}
    bool ask(const std::string& text, const std::string& caption) override;
    void end_program() override;
    bool program_ending() const override;

protected:
    void show_error(const std::string& text, const std::string& caption) override;

private:
    DialogModel* const& window_;
    Platform* const& platform_;
};

} // namespace tavrik::sondel
