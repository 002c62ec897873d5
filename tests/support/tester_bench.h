// The adapter tester on the simulated bench, as a user meets it: a fresh
// current folder, a bench (NT family with the port driver), the recording
// dialog layer and the tester's state. Tests click with press() and look
// at what the user sees and what the adapter's lines do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/host/bench.h"
#include "sondel/tester_state.h"
#include "support/headless_ui.h"
#include "support/temp_dir.h"

namespace tavrik::test {

class TesterBench {
public:
    TesterBench();

    // sondel.cfg as it is before the start.
    void write_settings(const std::string& bytes) { write_file(dir.file("sondel.cfg"), bytes); }
    std::string settings_bytes() const { return read_file(dir.file("sondel.cfg")); }

    // Process start and window initialisation.
    bool start();
    // A click on a control or menu item; auto radio buttons take their mark first.
    void press(int id);
    // Clicks in the next dialog that opens; what it showed when it opened
    // and after the last click is kept in `opened` and `clicked`. When the
    // clicks leave it open its close box is used.
    void click_in_next_dialog(std::vector<int> ids);
    DialogModel opened;
    DialogModel clicked;
    // Exit: the window ends and the program's end runs.
    void exit();

    DialogModel& window() { return *state.window; }
    const RecordedMessageBox* last_box() const { return ui.boxes.empty() ? nullptr : &ui.boxes.back(); }
    // The data register of the parallel port at `base` and how often it was written.
    uint8_t data_register(uint16_t base = 0x378) { return bench.parallel(base).data_register(); }
    uint64_t writes(uint16_t base = 0x378) { return bench.parallel(base).writes(); }
    // Names of the calls made on COMn since `from` calls had been made.
    std::vector<std::string> com_calls(int n, std::size_t from = 0);

    TempDir dir;
    sim::Bench bench;
    HeadlessUi ui;
    Platform platform;
    sondel::TesterState state;
};

} // namespace tavrik::test
