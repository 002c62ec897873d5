// A small fixed hash of a text (FNV-1a, 32 bits), usable at compile time:
// the programs compare their built-in credits text with the hash it had
// when they were built, and stop at start when it was changed.
#pragma once

#include <cstdint>

namespace tavrik {

constexpr uint32_t text_hash(const char* text)
{
    uint32_t h = 2166136261u;
    for (; *text; ++text)
        h = (h ^ static_cast<uint8_t>(*text)) * 16777619u;
    return h;
}

} // namespace tavrik
