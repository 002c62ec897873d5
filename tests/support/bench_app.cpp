/*
 * Wires the program's state to a simulated bench and a recording dialog layer, then drives it
 * through the same command entry a click reaches. The constructor builds the platform, and start()
 * or prepare() hands it to the program's state, so one of them comes before press(). What happened
 * is read back from the dialog layer's records and the bench's trace.
 */
#include "support/bench_app.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

namespace tavrik::test {

BenchApp::BenchApp(const std::string& part)
{
    std::filesystem::copy_file(source_dir() / "data" / "tavrik.ini", dir.file("tavrik.ini"));
    platform = bench.platform(ui);
    if (!part.empty()) {
        bench.insert_target(part);
        bench.connect_parallel(0x378);
    }
    // Watched before the start, because a repaint records nothing for a control not yet on the
    // list.
    ui.watch(id::kActivityLine);
    ui.watch(id::kCurrentFile);
}

bool BenchApp::start(const std::optional<std::string>& file_argument)
{
    if (!process_start(state, platform))
        return false;
    init_main_window(state, file_argument);
    return true;
}

void BenchApp::prepare()
{
    process_start(state, platform);
    state.StartDirectory = dir.str();
}

void BenchApp::press(int control)
{
    if (state.window->has_control(control) &&
        state.window->control(control).kind == ControlKind::AutoCheckBox)
        state.window->set_checked(control, !state.window->checked(control));
    on_command(state, control);
}

void BenchApp::press(int control, DialogScript script)
{
    // Queued before the press: the dialog opens inside the command and takes its script there.
    ui.script_dialog(std::move(script));
    press(control);
}

void BenchApp::use_com(int n)
{
    state.PortName = "COM" + std::to_string(n);
    state.ComPortSelected = true;
}

void BenchApp::use_com(int n, sim::ComAdapter adapter)
{
    bench.connect_com(n, adapter);
    use_com(n);
}

std::vector<std::string> BenchApp::activity() const { return activity_texts(ui); }

const RecordedMessageBox* BenchApp::last_box() const
{
    return ui.boxes.empty() ? nullptr : &ui.boxes.back();
}

std::vector<std::string> instructions_seen(sim::Bench& bench)
{
    std::vector<std::string> out;
    for (const auto& e : bench.tracer().entries()) {
        // "<time> B1 B2 B3 B4 > R1 R2 R3 R4 what"
        auto sp = e.find(' ');
        // Counted from the blank at sp, B1 to B4 fill sp+1 to sp+11, '>' stands at sp+13 and R1 to
        // R4 fill sp+15 to sp+25.
        if (sp == std::string::npos || e.size() < sp + 36 || e[sp + 13] != '>')
            continue;
        out.push_back(e.substr(sp + 1, 11) + " > " + e.substr(sp + 15, 11));
    }
    return out;
}

std::string BenchApp::settings_bytes() const { return read_file(dir.file("tavrik.cfg")); }

void traced_check(BenchApp& app, int port_item)
{
    app.bench.enable_trace(true);
    ASSERT_TRUE(app.start());
    if (port_item)
        app.press(port_item);
    // Drops what the start and the port choice traced.
    app.bench.tracer().clear();
    app.press(id::kCheck);
    // The streamed text is evaluated on failure alone, when the pointer is not null.
    ASSERT_EQ(app.last_box(), nullptr) << app.last_box()->text;
}

} // namespace tavrik::test
