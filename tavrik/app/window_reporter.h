// The window program's reporter and device choice: the core's activity and
// device id go into the main window's model and are repainted at once, its
// errors and questions into message boxes, and the device box holds the
// device choice.
#pragma once

#include "dialog/dialog_model.h"
#include "platform/platform.h"
#include "report/reporter.h"

namespace tavrik {

class WindowReporter : public Reporter, public DeviceChoice {
public:
    // `window` and `platform` are where the program keeps its main window's
    // model (null while none is open) and its services; they are read at
    // each report.
    WindowReporter(DialogModel* const& window, Platform* const& platform)
        : window_(window), platform_(platform)
    {
    }

    void activity(const std::string& text) override;
    void device_id(const std::string& text) override;
    bool ask(const std::string& text, const std::string& caption) override;
    void end_program() override;
    bool program_ending() const override;

    bool autodetection() const override;
    void list(std::vector<std::string> names) override;
    void choose_first() override;
    std::optional<int> show_detected(const std::string& name) override;
    int chosen_index() const override;
    std::string chosen_name() const override;

protected:
    void show_error(const std::string& text, const std::string& caption) override;

private:
    DialogModel* const& window_;
    Platform* const& platform_;
};

} // namespace tavrik
