// A file or folder name as a message shows it: its control characters
// escaped (\n, \t, \r, else \xHH), so that a name can neither send a
// terminal its escape sequences nor split a line of a summary or log.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

inline std::string shown_name(std::string_view name)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            out.push_back(c);
            continue;
        }
        out.push_back('\\');
        switch (c) {
        case '\n': out.push_back('n'); break;
        case '\t': out.push_back('t'); break;
        case '\r': out.push_back('r'); break;
        default:
            out.push_back('x');
            out.push_back(kDigits[u >> 4]);
            out.push_back(kDigits[u & 0x0F]);
        }
    }
    return out;
}

} // namespace tavrik
