// Shows the main window's activity line on a console: the phase texts as
// lines, and the addresses of a run's progress as progress of its passes,
// each labelled with what it does and the memory it works on - a bar
// redrawn in place on a terminal, one line per tenth of the memory
// otherwise. Quiet shows nothing; verbose shows every text as a line.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_options.h"

namespace tavrik::cli {

// What the run in progress covers, to name its passes and turn an address
// into a share.
struct RunContext {
    int flash_words = 0;
    int eeprom_bytes = 0;
    bool eeprom_file = false;  // the current file holds EEPROM data
    bool verify_only = false;  // the run only compares
    bool reading = false;      // the command reads the chip into a dump (FLASH, then EEPROM)
    // Where the files of a write or verify end (FLASH words, EEPROM bytes),
    // so that their passes end at 100 %; 0: at the end of the memory.
    int flash_file_words = 0;
    int eeprom_file_bytes = 0;
};

class ActivityProgress {
public:
    ActivityProgress(std::ostream& out, bool terminal, Verbosity verbosity = Verbosity::Normal)
        : out_(out), terminal_(terminal), verbosity_(verbosity)
    {
    }

    // Called at every repaint with the activity line's text, and with the
    // address of a run's progress.
    void show(const std::string& text, const RunContext& run,
              std::optional<int> address = std::nullopt);
    // Ends the pass in progress (its 100 % when it reached the end of its
    // memory) and a bar drawn in place, so that what follows starts on a
    // new line.
    void finish();
    // Before a message box: ends a bar drawn in place; the pass goes on, but
    // is not shown as complete (a box in a run is its failure).
    void break_line();

private:
    struct Pass {
        const char* action = nullptr;  // null while no pass runs
        const char* memory = "";
        int total = 0;
        int last_address = -1;
        int last_percent = -1;  // last share shown
        int next_percent = 0;   // plain output: the next tenth to report
        bool interrupted = false;
    };

    void show_progress(int address, const RunContext& run);
    void start_pass(const RunContext& run);
    void end_pass();
    void draw(int address, int percent);

    std::ostream& out_;
    bool terminal_;
    Verbosity verbosity_;
    std::string last_text_;
    std::string phase_;      // the last text that was not an address
    int phase_passes_ = 0;   // passes since the phase text
    int eeprom_passes_ = 0;  // EEPROM passes since the phase text or the EEPROM file came in
    bool eeprom_file_ = false;
    Pass pass_;
    bool bar_open_ = false;
};

// The activity line's text without the blanks it is padded with.
std::string trim_activity(const std::string& text);

} // namespace tavrik::cli
