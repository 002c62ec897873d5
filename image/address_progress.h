// The progress text of the runs and the dump.
#pragma once

#include "image/image_state.h"

namespace tavrik {

// "Contr-Adr: %04X\n" with WordAddress into ActivityText; the line is
// repainted only when WordAddress is a multiple of 16.
void show_address_progress(ImageState& s);

} // namespace tavrik
