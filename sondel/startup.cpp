#include "build_settings.h"
#include "platform/text_hash.h"
#include "portio/com_adapter.h"
#include "portio/port_io.h"
#include "sondel/line_actions.h"
#include "sondel/resources/tester_window.h"
#include "sondel/settings_file.h"
#include "sondel/tester_app.h"
#include "sondel/window_ops.h"

namespace tavrik::sondel {

namespace {

constexpr const char kAboutText[] = SONDEL_ABOUT_TEXT;

// A changed text stops the program at start.
constexpr uint32_t kAboutHash = text_hash(kAboutText);

bool credits_intact(const char* text) { return text_hash(text) == kAboutHash; }

void run_window_initialisation(TesterState& s)
{
    tester_settings_read(s);
    // Without parallel access only a COM item can work: any other name,
    // one of no item included, would use the parallel port.
    if (!s.DirectPortAccess && !s.PortDriverLoaded && !names_com_item(s.PortName))
        s.PortName = "COM2";
    apply_port_name(s);
    if (!s.ComPortSelected) {
        // The stored PIC interface is probed silently.
        probe_pic_interface(s);
        drive_data_direction(s, true);
        s.DataLineInput = true;
    }
    // With a COM port nothing is sent yet: the first line command opens it.
    enable_interface_field(s, false);
    s.MainWindow->set_checked(id::kPicSide, true);
    repaint(s);
}

} // namespace

const char* about_text() { return kAboutText; }
const char* about_caption() { return "Velmora."; }

bool process_start(TesterState& s, Platform& platform)
{
    if (!credits_intact(about_text()))
        return false;
    s.platform = &platform;
    choose_port_backend(s);
    s.window = std::make_unique<DialogModel>(tester_window_resource());
    s.MainWindow = s.window.get();
    return true;
}

void init_main_window(TesterState& s)
{
    // The initialisation probes the port: it counts as a running command,
    // so clicks meanwhile start nothing.
    s.CommandRunning = true;
    s.MainWindow = s.window.get();
    run_window_initialisation(s);
    s.CommandRunning = false;
}

bool main_window_ended(const TesterState& s) { return !s.window || s.window->ended(); }

void end_program(TesterState& s)
{
    tester_settings_write(s);
    com_close(s);
}

} // namespace tavrik::sondel
