/*
 * Carries out the menu commands for port, speed, rescue clock, help, new versions, about and exit.
 * The port and speed commands keep the menu check marks in step with the shared state: PortName,
 * PortBase and ComPortSelected for the port, SpeedLevel and FastTiming for the speed. A speed
 * choice is stored at once, while a port choice only changes the state here. The help and
 * new-version commands share open_help_page.
 */
#include <filesystem>

#include "avr/device_list.h"
#include "base/frequency_text.h"
#include "build_settings.h"
#include "platform/file_url.h"
#include "platform/project_page.h"
#include "platform/text_file.h"
#include "portio/com_adapter.h"
#include "portio/isp_adapter.h"
#include "portio/link.h"
#include "portio/port_io.h"
#include "tavrik/app/commands.h"
#include "tavrik/app/settings_file.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

// Gives a pointer into kPortItems, or null for an unknown id. The port commands use the result
// directly, so they must be called with ids from that table.
const PortItem* port_item(int item_id)
{
    for (const auto& p : kPortItems)
        if (p.id == item_id)
            return &p;
    return nullptr;
}

void check_only_port_item(AppState& s, int item_id)
{
    for (const auto& p : kPortItems)
        s.MainWindow->check_menu(p.id, p.id == item_id);
}

} // namespace

// Brings the menu and port state in line with PortName. A table entry with a nonzero base is a
// parallel port; base 0 marks a COM port. A name that fits no entry clears the check marks and
// leaves PortBase and ComPortSelected alone.
void apply_port_name(AppState& s)
{
    for (const auto& p : kPortItems) {
        if (s.PortName == p.name) {
            check_only_port_item(s, p.id);
            if (p.base != 0)
                s.PortBase = p.base;
            else
                s.ComPortSelected = true;
            return;
        }
    }
    check_only_port_item(s, 0);
}

void cmd_choose_parallel_port(AppState& s, int item_id)
{
    s.MainWindow = s.window.get();
    // Tested before anything is changed, so a refusal keeps the previous port and its check mark.
    if (!s.PortDriverLoaded && !s.DirectPortAccess) {
        refuse(s, missing_driver_message(s, TAVRIK_DRIVER_DOWNLOAD), "ERROR!");
        return;
    }
    const PortItem* p = port_item(item_id);
    check_only_port_item(s, item_id);
    s.PortBase = p->base;
    s.PortName = p->name;
    s.ComPortSelected = false;
    com_close(s);
}

void cmd_choose_com_port(AppState& s, int item_id)
{
    s.MainWindow = s.window.get();
    const PortItem* p = port_item(item_id);
    check_only_port_item(s, item_id);
    s.PortName = p->name;
    s.ComPortSelected = true;
    // The earlier connection is closed before detection runs for the newly named port. If
    // detection fails, the new port nevertheless stays chosen and checked.
    com_close(s);
    if (!step_done(s, detect_com_adapter(s)))
        return;
    enable_activity_line(s, true);
    set_activity_line(s, std::string(isp_adapter(s).name()) + " detected");
    // Repainted before the wait so that the message can be seen for its one second.
    repaint(s);
    wait_ms(s, 1000);
    enable_activity_line(s, false);
    repaint(s);
}

void cmd_choose_speed(AppState& s, int level)
{
    s.MainWindow = s.window.get();
    for (int i = 0; i < 4; ++i)
        s.MainWindow->check_menu(kSpeedItems[i], i == level);
    s.MainWindow->check_menu(id::kSpeedFast, false);
    s.SpeedLevel = level;
    // Has to be cleared before the store, which writes 'F' while FastTiming is set; with it
    // cleared, level 2 is stored as '2'.
    s.FastTiming = false;
    enter_start_directory(s);
    settings_store_speed(s);
    // What the speed is in the user's terms, from the calibrated delay.
    if (const double hz = sck_frequency_hz(s, level); hz > 0) {
        enable_activity_line(s, true);
        set_activity_line(s, "Speed: " + speed_name(level) + ", SCK about " + frequency_text(hz) +
                                 " on this PC");
    }
}

void cmd_choose_fast(AppState& s)
{
    s.MainWindow = s.window.get();
    for (int item : kSpeedItems)
        s.MainWindow->check_menu(item, false);
    s.MainWindow->check_menu(id::kSpeedFast, true);
    // The store skips levels outside 0 to 3, so fast timing also needs a valid level: 3 passes
    // that check and 'F' is written in its place.
    s.SpeedLevel = kFastSpeedLevel;
    s.FastTiming = true;
    enter_start_directory(s);
    settings_store_speed(s);
}

void cmd_toggle_rescue_clock(AppState& s)
{
    s.MainWindow = s.window.get();
    // Only switching on needs a free line; switching off is possible with either kind of adapter.
    if (!s.RescueClock && !isp_adapter(s).has_rescue_line()) {
        refuse(s,
               "The rescue clock needs the parallel adapter: the COM adapters (Kavix1, Kavix2) use "
               "every line they have, none is free for a clock.",
               "Rescue clock");
        return;
    }
    s.RescueClock = !s.RescueClock;
    s.MainWindow->check_menu(id::kSpeedRescueClock, s.RescueClock);
}

void open_help_page(AppState& s, const std::string& section)
{
    TextFile page;
    // Opened just to learn whether the page is there; it is closed again before being shown.
    if (!page.open(kHelpPageFile, TextFile::Mode::Read)) {
        refuse(s, "tavrik-hlp.htm not found!", "Error");
        return;
    }
    page.close();
    std::error_code ec;
    auto full = std::filesystem::absolute(kHelpPageFile, ec);
    // Without an absolute path the page is opened by its relative name, and the section is
    // dropped.
    if (ec)
        open_or_tell(*s.platform->ui, kHelpPageFile);
    else
        open_or_tell(*s.platform->ui, section.empty() ? full.string() : file_url(full.string(), section));
}

void cmd_help_topics(AppState& s)
{
    s.MainWindow = s.window.get();
    open_help_page(s);
}

// The project's page named in the device list, else the one the build names,
// else the help page's section on new versions.
void cmd_new_version(AppState& s)
{
    s.MainWindow = s.window.get();
    enter_start_directory(s);
    const std::string list = s.DeviceListPath.empty() ? kDeviceListFile : s.DeviceListPath;
    std::string problem;
    const std::string page = named_project_page(list, TAVRIK_MAKER_PAGE, problem);
    // A reported problem goes first: neither the named page nor the help page is opened then.
    if (!problem.empty())
        refuse(s, problem, "Error");
    else if (!page.empty())
        open_or_tell(*s.platform->ui, page);
    else
        open_help_page(s, kNewVersionsSection);
}

void cmd_about(AppState& s) { ask(s, credits_text(), about_caption()); }

void cmd_exit(AppState& s)
{
    lines_low(s);
    s.window->end(1);
}

} // namespace tavrik
