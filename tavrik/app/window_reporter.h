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
    // The progress goes to the dialog layer's bar as a share of the pass and
    // the time it will still take, measured on the program's clock.
    void progress(const std::string& text, int32_t address) override;
    void pass_begins(int32_t end) override;
    void job_estimate(const std::string& text) override;
    bool stop_asked() override;
    void device_id(const std::string& text) override;

    bool autodetection() const override;
    void list(std::vector<std::string> names) override;
    void choose_first() override;
    std::optional<int> show_detected(const std::string& name) override;
    int chosen_index() const override;
    std::string chosen_name() const override;

private:
    int32_t pass_end_ = 0;
    uint32_t pass_started_ = 0;
};

} // namespace tavrik
