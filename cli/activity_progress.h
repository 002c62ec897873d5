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
    // The clock's milliseconds now, for the pace of a pass (none: no pace shown).
    std::optional<uint32_t> now_ms;
};

// How the progress of the passes is shown: as text for people, or as one
// JSON object a line for front ends and CI (--progress=json).
enum class ProgressFormat { Text, Json };

class ActivityProgress {
public:
    ActivityProgress(std::ostream& out, bool terminal, Verbosity verbosity = Verbosity::Normal)
        : out_(out), terminal_(terminal), verbosity_(verbosity)
    {
    }
    void set_format(ProgressFormat format) { format_ = format; }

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
        // Where and when the pass began, for its pace.
        int first_address = -1;
        std::optional<uint32_t> start_ms;
        std::optional<uint32_t> now_ms;
        std::size_t drawn_length = 0;  // of the bar's line as drawn last
    };

    // Bytes a second and seconds left of the pass at `address`, once it has
    // run long enough to tell; nothing before.
    struct Pace {
        double bytes_per_second = 0;
        double seconds_left = 0;
    };
    std::optional<Pace> pace(int address) const;
    void draw_json(int address, int percent);

    void show_progress(int address, const RunContext& run);
    void start_pass(const RunContext& run);
    void end_pass();
    void draw(int address, int percent);

    std::ostream& out_;
    bool terminal_;
    Verbosity verbosity_;
    ProgressFormat format_ = ProgressFormat::Text;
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
