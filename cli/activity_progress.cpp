#include "cli/activity_progress.h"

#include <algorithm>
#include <cstdio>
#include <string_view>


namespace tavrik::cli {

namespace {

constexpr int kBarWidth = 30;
// A pace is shown once a pass has run this long.
constexpr uint32_t kPaceAfterMs = 500;

// "  2.1 kB/s, 0:42 left"
std::string pace_text(double bytes_per_second, double seconds_left)
{
    char text[64];
    const long left = static_cast<long>(seconds_left + 0.5);
    if (bytes_per_second >= 1000)
        std::snprintf(text, sizeof text, "  %.1f kB/s, %ld:%02ld left", bytes_per_second / 1000, left / 60,
                      left % 60);
    else
        std::snprintf(text, sizeof text, "  %.0f B/s, %ld:%02ld left", bytes_per_second, left / 60, left % 60);
    return text;
}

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
    // JSON carries the progress alone: every line is one object.
    if (format_ == ProgressFormat::Json)
        return;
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
    if (!pass_.action || address < pass_.last_address || run.eeprom_file != eeprom_file_) {
        start_pass(run);
        pass_.first_address = address;
        pass_.start_ms = run.now_ms;
    }
    pass_.last_address = address;
    pass_.now_ms = run.now_ms;
    const int percent =
        pass_.total > 0 ? std::clamp(static_cast<int>(address * 100LL / pass_.total), 0, 99) : 0;
    if (!terminal_ || format_ == ProgressFormat::Json) {
        if (format_ == ProgressFormat::Json ? percent <= pass_.last_percent : percent < pass_.next_percent)
            return;
        pass_.next_percent = (percent / 10 + 1) * 10;
    }
    draw(address, percent);
}

std::optional<ActivityProgress::Pace> ActivityProgress::pace(int address) const
{
    if (!pass_.start_ms || !pass_.now_ms || address <= pass_.first_address)
        return std::nullopt;
    const uint32_t elapsed = *pass_.now_ms - *pass_.start_ms;
    if (elapsed < kPaceAfterMs)
        return std::nullopt;
    // FLASH passes count words, EEPROM passes bytes.
    const double unit = std::string_view(pass_.memory) == "FLASH" ? 2 : 1;
    const double rate = (address - pass_.first_address) * unit * 1000.0 / elapsed;
    const double left = std::max(0, pass_.total - address) * unit / rate;
    return Pace{rate, left};
}

void ActivityProgress::draw_json(int address, int percent)
{
    char line[200];
    const std::optional<Pace> p = percent >= 100 ? std::nullopt : pace(address);
    std::snprintf(line, sizeof line, "{\"pass\":\"%s %s\",\"address\":%d,\"percent\":%d", pass_.action,
                  pass_.memory, address, percent);
    out_ << line;
    if (p) {
        std::snprintf(line, sizeof line, ",\"bytes_per_second\":%.0f,\"seconds_left\":%.1f", p->bytes_per_second,
                      p->seconds_left);
        out_ << line;
    } else if (percent >= 100) {
        out_ << ",\"seconds_left\":0";
    }
    out_ << "}\n";
    out_.flush();
}

void ActivityProgress::draw(int address, int percent)
{
    pass_.last_percent = percent;
    if (format_ == ProgressFormat::Json) {
        draw_json(address, percent);
        return;
    }
    const std::optional<Pace> p = percent >= 100 ? std::nullopt : pace(address);
    const std::string paced = p ? pace_text(p->bytes_per_second, p->seconds_left) : std::string();
    char line[128];
    if (terminal_) {
        int filled = percent * kBarWidth / 100;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
        std::snprintf(line, sizeof line, "\r  %-9s %-6s [%s] %04X %3d %%", pass_.action,
                      pass_.memory, bar.c_str(), address, percent);
        // A shorter text than the one on the line blanks the rest of it, and
        // the line is drawn again so that it ends where its text does.
        const std::string drawn = line + paced;
        out_ << drawn;
        if (drawn.size() < pass_.drawn_length)
            out_ << std::string(pass_.drawn_length - drawn.size(), ' ') << drawn;
        pass_.drawn_length = drawn.size();
        out_.flush();
        bar_open_ = true;
        return;
    }
    std::snprintf(line, sizeof line, "  %-9s %-6s %04X %3d %%", pass_.action, pass_.memory,
                  address, percent);
    out_ << line << paced << '\n';
    out_.flush();
}

} // namespace tavrik::cli
