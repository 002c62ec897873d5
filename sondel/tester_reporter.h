// What the port layer reports while the tester runs: its failures in
// message boxes, and the end of the program by ending the tester's window.
// The tester drives the lines itself: no activity or device id reaches it.
#pragma once

#include "report/window/window_program_reporter.h"

namespace tavrik::sondel {

class TesterReporter : public WindowProgramReporter {
public:
    // Where the tester keeps its window's model and its services; read at
    // each report.
    using WindowProgramReporter::WindowProgramReporter;

    void activity(const std::string&) override {}
    void device_id(const std::string&) override {}
};

} // namespace tavrik::sondel
