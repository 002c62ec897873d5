// The programmer started on the bench with a part, every instruction traced,
// and the menu command that opens one of its tool dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/bench_app.h"

namespace tavrik::test {

class ToolDialogBench {
public:
    ToolDialogBench(const std::string& part, int command) : app(part), command_(command)
    {
        app.bench.enable_trace(true);
        EXPECT_TRUE(app.start());
    }

    void run(DialogScript script) { app.press(command_, std::move(script)); }
    // The command when it cannot connect: no dialog opens, and one "Error"
    // box (the app's last box) says why.
    void run_expecting_connection_error()
    {
        run([](ScriptedDialog&) { ADD_FAILURE() << "the dialog opened"; });
        EXPECT_TRUE(app.ui.dialogs.empty());
        ASSERT_EQ(app.boxes().size(), 1u);
        EXPECT_EQ(app.last_box()->caption, "Error");
    }

    BenchApp app;

private:
    int command_;
};

} // namespace tavrik::test
