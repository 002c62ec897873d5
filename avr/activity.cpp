/*
 * Turns ActivityText into a line for the reporter, either as plain activity or as progress at an
 * address; without a reporter nothing is shown.
 */
#include "avr/avr_state.h"

namespace tavrik {

namespace {

std::string shown_text(const AvrState& s)
{
    std::string text;
    for (char c : s.ActivityText) {
        // Bytes compare as signed 8-bit values: below 32 and 128..255 both end the text.
        if (static_cast<signed char>(c) < 32)
            break;
        text.push_back(c);
    }
    text.append(80, ' ');
    return text;
}

} // namespace

void show_activity(AvrState& s)
{
    if (s.reporter)
        s.reporter->activity(shown_text(s));
}

void show_activity_progress(AvrState& s, int32_t address)
{
    // Address 0x120 is reported while 0x121 to 0x12F are not, so a loop over single addresses
    // reports once in 16.
    if ((address & 0xF) == 0 && s.reporter)
        s.reporter->progress(shown_text(s), address);
}

void show_activity_text(AvrState& s, const std::string& text)
{
    s.ActivityText = text;
    show_activity(s);
}

void enter_start_directory(AvrState& s)
{
    if (!s.StartDirectory.empty())
        s.platform->os->set_current_directory(s.StartDirectory);
}

} // namespace tavrik
