/*
 * Formats the address as at least four hex digits into ActivityText, then passes it on for the
 * display.
 */
#include "runs/address_progress.h"

#include <cstdio>

namespace tavrik {

void show_address_progress(ImageState& s, int32_t address)
{
    char text[32];
    std::snprintf(text, sizeof text, "Contr-Adr: %04X\n", static_cast<unsigned>(address));
    s.ActivityText = text;
    show_activity_progress(s, address);
}

} // namespace tavrik
