// Shows the main window's activity line on a console: the phase texts as
// lines, and the "Contr-Adr" addresses of a run as progress - a bar redrawn
// in place on a terminal, one line per tenth of the memory otherwise.
#pragma once

#include <ostream>
#include <string>

namespace tavrik::cli {

// What the run in progress covers, to turn an address into a share.
struct MemorySizes {
    int flash_words = 0;
    int eeprom_bytes = 0;
    bool eeprom_pass = false;  // the current file holds EEPROM data
};

class ActivityProgress {
public:
    ActivityProgress(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}

    // Called at every repaint with the activity line's text.
    void show(const std::string& text, const MemorySizes& sizes);
    // Ends a bar drawn in place, so that what follows starts on a new line.
    void finish();

private:
    void show_progress(int address, const MemorySizes& sizes);

    std::ostream& out_;
    bool terminal_;
    std::string last_text_;
    std::string phase_;       // the last text that was not an address
    int last_address_ = -1;
    int passes_ = 0;          // address runs since the phase text began
    int next_percent_ = 0;    // plain output: the next tenth to report
    bool bar_open_ = false;
};

// The address of a "Contr-Adr: %04X" progress text, or -1 for other texts.
int progress_address(const std::string& text);
// The activity line's text without the blanks it is padded with.
std::string trim_activity(const std::string& text);

} // namespace tavrik::cli
