// A programmer state without a target, for the file readers and writers:
// a temporary start directory, a virtual clock, a headless screen and the
// main window's model, so that the activity line can be watched.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/image_state.h"
#include "platform/clock.h"
#include "dialog/dialog_model.h"
#include "support/headless_ui.h"
#include "platform/os.h"
#include "support/folder_os.h"
#include "support/temp_dir.h"
#include "tavrik/resources/main_window.h"

namespace tavrik::test {

class FileFixture : public ::testing::Test {
protected:
    FileFixture() : window(main_window_resource())
    {
        platform.clock = &clock;
        platform.os = &os;
        platform.ui = &ui;
        s.platform = &platform;
        s.MainWindow = &window;
        s.StartDirectory = dir.str();
        ui.watch(id::kActivityLine);
    }

    // Selects `name` in the start directory as the current file.
    void select(const std::string& name)
    {
        s.CurrentFilePath = dir.file(name).string();
        s.CurrentFileName = name;
        s.FileSelected = true;
    }

    // The activity line's texts as shown, trailing blanks removed.
    std::vector<std::string> activity() const
    {
        std::vector<std::string> out;
        for (std::string t : ui.texts(id::kActivityLine)) {
            while (!t.empty() && t.back() == ' ')
                t.pop_back();
            out.push_back(t);
        }
        return out;
    }

    TempDir dir;
    VirtualClock clock;
    FolderOs os;
    HeadlessUi ui;
    Platform platform;
    DialogModel window;
    ImageState s;
};

} // namespace tavrik::test
