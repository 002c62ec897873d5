#include "cli/activity_progress.h"

#include <algorithm>
#include <cstdio>
#include <string_view>


namespace tavrik::cli {

namespace {

constexpr int kBarWidth = 30;

} // namespace

std::string trim_activity(const std::string& text)
{
    auto end = text.find_last_not_of(' ');
    if (end == std::string::npos)
        return {};
    auto begin = text.find_first_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

void ActivityProgress::finish()
{
    end_pass();
    break_line();
}

void ActivityProgress::break_line()
{
    pass_.interrupted = pass_.action != nullptr;
    if (bar_open_) {
        out_ << '\n';
        out_.flush();
        bar_open_ = false;
    }
}

void ActivityProgress::show(const std::string& raw_text, const RunContext& run,
                            std::optional<int> address)
{
    if (verbosity_ == Verbosity::Quiet)
        return;
    std::string text = trim_activity(raw_text);
    if (text == last_text_)
        return;
    last_text_ = text;
    if (verbosity_ == Verbosity::Verbose) {
        if (!text.empty())
            out_ << text << '\n';
        out_.flush();
        return;
    }

    if (address) {
        show_progress(*address, run);
        return;
    }
    // A blank line between two addresses (the EEPROM passes clear the line
    // after each byte) is no new phase.
    if (text.empty())
        return;
    finish();
    phase_ = text;
    phase_passes_ = 0;
    eeprom_passes_ = 0;
    out_ << text << '\n';
    out_.flush();
}

void ActivityProgress::start_pass(const RunContext& run)
{
    end_pass();
    if (run.eeprom_file != eeprom_file_) {
        // The EEPROM companion of a write begins its own passes.
        eeprom_file_ = run.eeprom_file;
        eeprom_passes_ = 0;
    }
    ++phase_passes_;
    const bool reading = run.reading;
    const bool eeprom = run.eeprom_file || (reading && phase_passes_ > 1);
    if (eeprom)
        ++eeprom_passes_;
    pass_ = Pass{};
    pass_.memory = eeprom ? "EEPROM" : "FLASH";
    pass_.total = eeprom ? run.eeprom_bytes : run.flash_words;
    if (reading)
        pass_.action = "reading";
    else if (run.verify_only)
        pass_.action = "verifying";
    else if (eeprom && eeprom_passes_ == 1)
        // Every EEPROM write sets the whole memory to FF first.
        pass_.action = "erasing";
    else
        pass_.action = "writing";
    // Writing and verifying go as far as the file does.
    const int file_end = eeprom ? run.eeprom_file_bytes : run.flash_file_words;
    if (!reading && std::string_view(pass_.action) != "erasing" && file_end > 0)
        pass_.total = std::min(pass_.total, file_end);
}

void ActivityProgress::end_pass()
{
    if (!pass_.action)
        return;
    // The run shows every 16th address, as it starts on the next 16: at the
    // last one of the memory the pass is done.
    if (!pass_.interrupted && pass_.total > 0 && pass_.last_address + 16 >= pass_.total &&
        pass_.last_percent < 100)
        draw(pass_.last_address, 100);
    pass_.action = nullptr;
}

void ActivityProgress::show_progress(int address, const RunContext& run)
{
    // A run that starts again from a lower address is the next pass: the
    // EEPROM after the FLASH when reading, the records after the pre-erase of
    // an EEPROM write.
    if (!pass_.action || address < pass_.last_address || run.eeprom_file != eeprom_file_)
        start_pass(run);
    pass_.last_address = address;
    const int percent =
        pass_.total > 0 ? std::clamp(static_cast<int>(address * 100LL / pass_.total), 0, 99) : 0;
    if (!terminal_) {
        if (percent < pass_.next_percent)
            return;
        pass_.next_percent = (percent / 10 + 1) * 10;
    }
    draw(address, percent);
}

void ActivityProgress::draw(int address, int percent)
{
    pass_.last_percent = percent;
    char line[128];
    if (terminal_) {
        int filled = percent * kBarWidth / 100;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
        std::snprintf(line, sizeof line, "\r  %-9s %-6s [%s] %04X %3d %%", pass_.action,
                      pass_.memory, bar.c_str(), address, percent);
        out_ << line;
        out_.flush();
        bar_open_ = true;
        return;
    }
    std::snprintf(line, sizeof line, "  %-9s %-6s %04X %3d %%\n", pass_.action, pass_.memory,
                  address, percent);
    out_ << line;
    out_.flush();
}

} // namespace tavrik::cli
