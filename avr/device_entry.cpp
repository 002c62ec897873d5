#include "avr/device_entry.h"

#include <algorithm>

#include "base/ascii_case.h"

namespace tavrik {

namespace {

// Upper case only: the list's codes are compared as the text the signature
// reading writes ("%02X"), so a lower-case code never matches.
int upper_hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<uint8_t> byte_at(std::string_view text, std::size_t pos)
{
    const int high = upper_hex_digit(text[pos]);
    const int low = upper_hex_digit(text[pos + 1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return static_cast<uint8_t>(high * 16 + low);
}

} // namespace

std::optional<Signature> signature_of_text(std::string_view text)
{
    if (text.size() < 6)
        return std::nullopt;
    const auto vendor = byte_at(text, 0);
    const auto family = byte_at(text, 2);
    const auto part = byte_at(text, 4);
    if (!vendor || !family || !part)
        return std::nullopt;
    return Signature{*vendor, *family, *part};
}

std::optional<std::size_t> find_by_signature(const ListedDevices& list, std::optional<Signature> signature)
{
    if (!signature)
        return std::nullopt;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].signature == signature)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> find_by_name(const ListedDevices& list, std::string_view name)
{
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].name == name)
            return i;
    return std::nullopt;
}

std::vector<std::string> device_box_names(const ListedDevices& list)
{
    std::vector<std::string> names;
    names.reserve(list.entries.size());
    for (const auto& e : list.entries)
        names.push_back(e.box_name);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return compare_nocase(a, b) < 0; });
    return names;
}

std::vector<std::string> problems_of(const ListedDevices& list, std::size_t index)
{
    std::vector<std::string> texts;
    for (const auto& p : list.problems)
        if (p.entry == index)
            texts.push_back(p.text);
    return texts;
}

} // namespace tavrik
