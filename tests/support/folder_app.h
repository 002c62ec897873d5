// The programmer's state over a fresh start folder and no ports: a virtual
// clock, an operating system with the folder and nothing else (NT family,
// no port driver, no port instructions), the recording dialog layer and the
// main window's model. For tests of the file readers and writers and of the
// files in the start folder.
#pragma once

#include <vector>

#include "backend/portless_system.h"
#include "platform/clock.h"
#include "support/headless_ui.h"
#include "support/temp_dir.h"
#include "tavrik/app/app_state.h"

namespace tavrik::test {

class FolderApp {
public:
    FolderApp();

    // The activity line's texts as shown (see activity_texts).
    std::vector<std::string> activity() const;

    TempDir dir;
    VirtualClock clock;
    backend::PortlessOs os;
    HeadlessUi ui;
    Platform platform{&clock, &os, nullptr, &ui};
    AppState state;
};

} // namespace tavrik::test
