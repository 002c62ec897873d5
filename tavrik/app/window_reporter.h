// The window program's reporter and device choice: the core's activity and
// device id go into the main window's model and are repainted at once, its
// errors and questions into message boxes, and the device box holds the
// device choice.
#pragma once

#include "report/window/window_program_reporter.h"

namespace tavrik {

class WindowReporter : public WindowProgramReporter, public DeviceChoice {
public:
    using WindowProgramReporter::WindowProgramReporter;

    void activity(const std::string& text) override;
    void device_id(const std::string& text) override;

    bool autodetection() const override;
    void list(std::vector<std::string> names) override;
    void choose_first() override;
    std::optional<int> show_detected(const std::string& name) override;
    int chosen_index() const override;
    std::string chosen_name() const override;
};

} // namespace tavrik
