#include <cstdio>

#include "avr/device_list.h"
#include "build_settings.h"
#include "platform/text_hash.h"
#include "portio/com_adapter.h"
#include "portio/port_io.h"
#include "portio/link.h"
#include "tavrik/app/commands.h"
#include "tavrik/app/access_time_setting.h"
#include "tavrik/app/settings_file.h"
#include "tavrik/app/start_folder.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

constexpr const char kCredits[] = TAVRIK_CREDITS;

// A changed text stops the program at start.
constexpr uint32_t kCreditsHash = text_hash(kCredits);

bool credits_intact(const char* text) { return text_hash(text) == kCreditsHash; }

} // namespace

const char* credits_text() { return kCredits; }
const char* about_caption() { return "Tavrik  V3.1"; }

bool process_start(AppState& s, Platform& platform)
{
    if (!credits_intact(credits_text()))
        return false;
    s.platform = &platform;
    choose_port_backend(s);
    s.window = std::make_unique<DialogModel>(main_window_resource());
    s.MainWindow = s.window.get();
    return true;
}

namespace {

void run_window_initialisation(AppState& s, const std::optional<std::string>& file_argument)
{
    s.MainWindow = s.window.get();
    repaint(s);
    if (auto dir = s.platform->os->current_directory()) {
        s.StartDirectory = dir->substr(0, 259);
    } else {
        std::fputs("_getcwd error", stderr);
    }
    s.MainWindow->set_checked(id::kAutodetection, true);
    s.MainWindow->set_checked(id::kEraseBeforeWrite, true);
    settings_read_at_startup(s);
    settings_read_access_time(s);
    s.MainWindow = s.window.get();
    s.IgnoreDeviceCode = false;
    s.AskAtSlowSpeed = true;

    device_list_startup(s);
    if (s.window->ended())
        return;

    s.MainWindow->enable(id::kDeviceBox, false);
    s.MainWindow->enable(id::kCurrentFile, false);
    s.MainWindow->enable(id::kActivityLine, false);
    repaint(s);
    apply_port_name(s);
    reset_pulse_short(s);
    if (s.window->ended())
        return;
    if (file_argument)
        command_line_mode(s, *file_argument);
    else
        restore_last_file(s);
}

} // namespace

void init_main_window(AppState& s, const std::optional<std::string>& file_argument)
{
    // The initialisation asks questions and may run a Write: it counts as a
    // running command, so clicks meanwhile start nothing.
    s.CommandRunning = true;
    // It reads and writes tavrik.cfg (and may write a file): the start
    // folder is held, and a folder another program works in ends the start.
    FolderLock folder;
    const std::string here = s.platform->os->current_directory().value_or(std::string());
    if (hold_start_folder(s, here, folder))
        run_window_initialisation(s, file_argument);
    else
        s.window->end(1);
    s.CommandRunning = false;
}

bool main_window_ended(const AppState& s) { return !s.window || s.window->ended(); }

void end_program(AppState& s)
{
    enter_start_directory(s);
    FolderLock folder;
    if (hold_start_folder(s, s.StartDirectory, folder))
        settings_write_at_exit(s);
    com_close(s);
}

} // namespace tavrik
