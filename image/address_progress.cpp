/*
 * Formats the current address into ActivityText and leaves the display to show_activity_progress.
 */
#include "image/address_progress.h"

#include <cstdio>

namespace tavrik {

void show_address_progress(ImageState& s)
{
    char text[32];
    std::snprintf(text, sizeof text, "Contr-Adr: %04X\n", static_cast<unsigned>(s.WordAddress));
    s.ActivityText = text;
    show_activity_progress(s);
}

} // namespace tavrik
