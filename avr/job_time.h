// How long a job of serial programming instructions takes at the link's
// speed, from the bit time alone (the waits of the writes left out), and
// the words that say it.
#pragma once

#include <cstdint>
#include <string>

#include "portio/link.h"

namespace tavrik {

// Jobs longer than this are announced before they start.
inline constexpr double kLongJobSeconds = 60;

// The seconds `bits` take: at a classic speed from the calibrated SCK, in
// fast timing from the accesses a bit and the measured access time; 0 when
// neither is known yet.
double bits_seconds(const LinkState& s, int64_t bits);
// "about 40 s", "about 6 minutes"
std::string duration_text(double seconds);

} // namespace tavrik
