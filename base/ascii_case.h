// Case-insensitive comparisons and case conversion of ASCII letters, for the
// names the programs match without regard to case (file extensions, device,
// part and port names, list-box searches). Other bytes are compared as they
// are, whatever the locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrik {

constexpr char to_lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char to_upper_ascii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string to_lower_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = to_lower_ascii(c);
    return out;
}

inline std::string to_upper_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = to_upper_ascii(c);
    return out;
}

// Order of `a` and `b` with case ignored: negative, 0 or positive; a text
// that is the start of a longer one comes first.
constexpr int compare_nocase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(to_lower_ascii(a[i]));
        const auto cb = static_cast<unsigned char>(to_lower_ascii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

constexpr bool equal_nocase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && compare_nocase(a, b) == 0;
}

constexpr bool starts_with_nocase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equal_nocase(text.substr(0, prefix.size()), prefix);
}

} // namespace tavrik
