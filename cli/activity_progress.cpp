#include "cli/activity_progress.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "base/hex_digits.h"

namespace tavrik::cli {

namespace {

constexpr const char* kProgressPrefix = "Contr-Adr: ";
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

int progress_address(const std::string& text)
{
    const std::string_view prefix = kProgressPrefix;
    if (!text.starts_with(prefix))
        return -1;
    int value = 0;
    std::size_t digits = 0;
    for (std::size_t i = prefix.size(); i < text.size() && digits < 8; ++i, ++digits) {
        const int d = hex_digit_value(text[i]);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return digits == 0 ? -1 : value;
}

void ActivityProgress::finish()
{
    if (bar_open_) {
        out_ << '\n';
        out_.flush();
        bar_open_ = false;
    }
}

void ActivityProgress::show(const std::string& raw_text, const MemorySizes& sizes)
{
    std::string text = trim_activity(raw_text);
    if (text == last_text_)
        return;
    last_text_ = text;

    int address = progress_address(text);
    if (address >= 0) {
        show_progress(address, sizes);
        return;
    }
    // A blank line between two addresses (the EEPROM passes clear the line
    // after each byte) is no new phase.
    if (text.empty())
        return;
    finish();
    phase_ = text;
    last_address_ = -1;
    passes_ = 0;
    next_percent_ = 0;
    out_ << text << '\n';
    out_.flush();
}

void ActivityProgress::show_progress(int address, const MemorySizes& sizes)
{
    // A run that starts again from a lower address is the next pass: the
    // EEPROM after the FLASH when reading, the records after the pre-erase of
    // an EEPROM write.
    if (address < last_address_ || last_address_ < 0) {
        ++passes_;
        next_percent_ = 0;
    }
    last_address_ = address;

    bool reading = phase_.starts_with("reading");
    bool eeprom = sizes.eeprom_pass || (reading && passes_ > 1);
    int total = eeprom ? sizes.eeprom_bytes : sizes.flash_words;
    // The run shows every 16th address, as it starts on the next 16: at the
    // last one of the memory the run is as good as done.
    int percent = total > 0
                      ? std::clamp(static_cast<int>((address + 16) * 100LL / total), 0, 100)
                      : 0;
    const char* memory = eeprom ? "EEPROM" : "FLASH";

    char line[128];
    if (terminal_) {
        int filled = percent * kBarWidth / 100;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
        std::snprintf(line, sizeof line, "\r[%s] %-6s %04X %3d %%", bar.c_str(), memory, address,
                      percent);
        out_ << line;
        out_.flush();
        bar_open_ = true;
        return;
    }
    if (percent < next_percent_)
        return;
    next_percent_ = (percent / 10 + 1) * 10;
    std::snprintf(line, sizeof line, "  %-6s %04X %3d %%\n", memory, address, percent);
    out_ << line;
    out_.flush();
}

} // namespace tavrik::cli
