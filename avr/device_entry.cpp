/*
 * Turns signature text into bytes, expands a device line's name into the parts it stands for, and
 * searches the parsed list by signature or name. part_names is the base of the name functions:
 * may_be_text words its result for a message, and names_part compares a wanted name with it. No
 * state is kept between calls, and an index returned by a search holds only as long as the order
 * of the list's entries does.
 */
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

// The caller must make sure that pos + 1 lies within the text, as signature_of_text does with its
// length check. "1E" gives 1 * 16 + 14 = 30.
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

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// A lower-case word ("clone") stands for chips without a part name.
bool is_word(std::string_view alternative)
{
    return !alternative.empty() && alternative.front() >= 'a' && alternative.front() <= 'z';
}

// The part an alternative after '/' names, completed from the first name.
std::string completed_name(std::string_view first, std::string_view alternative)
{
    // The alternative must not be empty, since front() is read below; part_names filters empty
    // ones out.
    std::size_t keep = 0;
    if (is_digit(alternative.front())) {
        // In place of the part number, the last digits: AT90S4414, 4434 -> AT90S4434.
        keep = first.size();
        while (keep > 0 && !is_digit(first[keep - 1]))
            --keep;
        while (keep > 0 && is_digit(first[keep - 1]))
            --keep;
    } else {
        // The letters after the part number give way: ATmega168P, PA -> ATmega168PA.
        keep = first.size();
        while (keep > 0 && is_letter(first[keep - 1]))
            --keep;
        // Without a digit before the letters there is no part number to keep, so the whole first
        // name stays and the alternative is appended to it.
        if (keep == 0 || !is_digit(first[keep - 1]))
            keep = first.size();
    }
    return std::string(first.substr(0, keep)) + std::string(alternative);
}

} // namespace

std::vector<std::string> part_names(std::string_view name)
{
    const std::size_t slash = name.find('/');
    std::vector<std::string> names{std::string(name.substr(0, slash))};
    if (slash == std::string_view::npos)
        return names;
    std::string_view rest = name.substr(slash + 1);
    while (true) {
        const std::size_t next = rest.find('/');
        const std::string_view alternative = rest.substr(0, next);
        // Empty pieces, as in a name ending with '/', are skipped. Each alternative completes the
        // first name, not the one before it: "ATmega168P/PA/PB" gives ATmega168PA and ATmega168PB.
        if (!alternative.empty() && !is_word(alternative))
            names.push_back(completed_name(names.front(), alternative));
        if (next == std::string_view::npos)
            break;
        rest = rest.substr(next + 1);
    }
    return names;
}

std::string may_be_text(std::string_view name)
{
    std::vector<std::string> said = part_names(name);
    for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', slash + 1)) {
        // For the last alternative find returns npos, which leaves a count larger than the rest of
        // the name; substr then stops at the end.
        const std::string_view alternative = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
        if (!alternative.empty() && is_word(alternative))
            said.push_back("a compatible " + std::string(alternative));
    }
    std::string text = said.front();
    // Three names read "A, B or C". The words were collected after the parts, so they come last
    // wherever they stand in the line.
    for (std::size_t i = 1; i < said.size(); ++i)
        text += (i + 1 == said.size() ? " or " : ", ") + said[i];
    return text;
}

bool names_part(std::string_view name, std::string_view wanted)
{
    if (equal_nocase(name, wanted))
        return true;
    if (name.find('/') == std::string_view::npos)
        return false;
    const std::vector<std::string> parts = part_names(name);
    return std::any_of(parts.begin(), parts.end(), [&](const std::string& p) { return equal_nocase(p, wanted); });
}

std::optional<std::size_t> find_by_signature(const ListedDevices& list, std::optional<Signature> signature)
{
    // Two empty optionals compare equal, so without this check a missing signature would match the
    // first entry that has none.
    if (!signature)
        return std::nullopt;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].signature == signature)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> find_by_name(const ListedDevices& list, std::string_view name)
{
    // Case counts here, unlike in names_part, and a name with '/' matches only as a whole.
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
    // Sorting separates the box positions from the indexes into list.entries, so one cannot be
    // used for the other.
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
