// The progress text of the runs and the dump.
#pragma once

#include "runs/image_state.h"

namespace tavrik {

// "Contr-Adr: %04X\n" with `address` into ActivityText; the line is
// repainted only when `address` is a multiple of 16.
void show_address_progress(ImageState& s, int32_t address);

} // namespace tavrik
