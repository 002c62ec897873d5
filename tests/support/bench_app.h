// The programmer on the simulated bench, as a user meets it: a fresh start
// directory holding the shipped tavrik.ini, a bench with a chip, the
// recording dialog layer, and the program's state. Tests press buttons and
// menu items with press() and look at what the user and the chip see.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench/host/bench.h"
#include "support/activity_text.h"
#include "support/headless_ui.h"
#include "support/temp_dir.h"
#include "tavrik/app/app_state.h"

namespace tavrik::test {

class BenchApp {
public:
    // An ATmega8 on the parallel adapter at 0x378 unless `part` is empty.
    explicit BenchApp(const std::string& part = "ATmega8");

    // Process start and window initialisation (with an optional file argument).
    bool start(const std::optional<std::string>& file_argument = std::nullopt);
    // Process start only: the state is wired to the bench's ports and the
    // start directory, for tests of the layers below the commands.
    void prepare();
    // A click on a control or menu item; auto check boxes toggle first.
    void press(int id);
    // A click on a control or menu item that opens a dialog, which `script`
    // then drives.
    void press(int id, DialogScript script);
    // COMn chosen as the program's port, as the Port menu leaves it but
    // without the adapter detection the menu runs; with `adapter`, the chip
    // hangs behind that adapter on COMn first.
    void use_com(int n);
    void use_com(int n, sim::ComAdapter adapter);

    sim::AvrTarget& chip() { return *bench.target(); }
    DialogModel& window() { return *state.window; }

    // The activity line's texts as shown (see activity_texts).
    std::vector<std::string> activity() const;
    // The boxes shown so far and the latest one.
    const std::vector<RecordedMessageBox>& boxes() const { return ui.boxes; }
    const RecordedMessageBox* last_box() const;
    // The settings file's bytes.
    std::string settings_bytes() const;

    TempDir dir;
    sim::Bench bench;
    HeadlessUi ui;
    Platform platform;
    AppState state;
};

// The instructions the target decoded, as "B1 B2 B3 B4 > R1 R2 R3 R4"
// (the bench's trace must be enabled).
std::vector<std::string> instructions_seen(sim::Bench& bench);
// Starts the program with the bench's trace on, presses `port_item` (0:
// stays on PP 0378) and runs a Check that must show no box; the bench's
// trace then holds the Check's instructions alone.
void traced_check(BenchApp& app, int port_item);

} // namespace tavrik::test
