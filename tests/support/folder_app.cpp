/*
 * Sets up the program's state without running its start: the platform, the window model and the
 * folder are assigned directly.
 */
#include "support/folder_app.h"

#include "support/activity_text.h"
#include "tavrik/resources/main_window.h"

namespace tavrik::test {

FolderApp::FolderApp()
{
    state.platform = &platform;
    state.window = std::make_unique<DialogModel>(main_window_resource());
    // A plain pointer to the model that state.window owns.
    state.MainWindow = state.window.get();
    state.StartDirectory = dir.str();
    ui.watch(id::kActivityLine);
}

std::vector<std::string> FolderApp::activity() const { return activity_texts(ui); }

} // namespace tavrik::test
