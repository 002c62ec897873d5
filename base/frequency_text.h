// Frequencies as the programs write them: "16 kHz", "3.9 kHz", "6.4 MHz".
#pragma once

#include <cstdint>
#include <string>

namespace tavrik {

// `hz` in Hz, kHz or MHz: one decimal below 10 of the unit when it is not
// zero, else a whole number.
inline std::string frequency_text(double hz)
{
    const char* unit = "Hz";
    double value = hz;
    if (hz >= 999500.0) {
        unit = "MHz";
        value = hz / 1e6;
    } else if (hz >= 999.5) {
        unit = "kHz";
        value = hz / 1e3;
    }
    const long tenths = static_cast<long>(value * 10.0 + 0.5);
    std::string text;
    if (value < 9.95 && tenths % 10 != 0)
        text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    else
        text = std::to_string(static_cast<long>(value + 0.5));
    return text + " " + unit;
}

} // namespace tavrik
