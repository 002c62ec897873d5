/*
 * Derives short part names from the device list's names, accepts either form from the user and
 * lays the list out for the help text. One entry may hold several part names, so matching and
 * printing split it first and shorten each name by itself. An empty string stands for no short
 * name or nothing to show, and callers test for it.
 */
#include "cli/part_names.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

#include "avr/device_list_parser.h"

#include "base/ascii_case.h"

namespace tavrik::cli {

namespace {

struct Family {
    std::string_view prefix;  // as the device list writes it, case ignored
    std::string_view letter;  // what avrdude puts in its place
};

// The last family has no letter, so "AT90S2313" becomes just "2313".
constexpr std::array<Family, 3> kFamilies{{{"ATmega", "m"}, {"ATtiny", "t"}, {"AT90S", ""}}};

} // namespace

std::string short_part_name(const std::string& name)
{
    for (const Family& f : kFamilies) {
        // A name no longer than the prefix is skipped, so at least one character is left for the
        // digit test below.
        if (name.size() <= f.prefix.size() || !starts_with_nocase(name, f.prefix))
            continue;
        const std::string rest = name.substr(f.prefix.size());
        // A number follows the family, then at most a letter or two (P, U4).
        if (rest[0] < '0' || rest[0] > '9')
            return {};
        // "ATmega328P" gives "m328p".
        return std::string(f.letter) + to_lower_ascii(rest);
    }
    return {};
}

bool names_part(const std::string& given, const std::string& listed)
{
    // The namespace has to be written out: without it the call would find this function itself and
    // recurse without end. The other function takes the listed name first.
    if (tavrik::names_part(listed, given))
        return true;
    for (const std::string& part : part_names(listed)) {
        const std::string short_name = short_part_name(part);
        if (!short_name.empty() && equal_nocase(given, short_name))
            return true;
    }
    return false;
}

std::string short_line_name(const std::string& listed)
{
    std::string text;
    for (const std::string& part : part_names(listed)) {
        const std::string short_name = short_part_name(part);
        // Names without a short form are left out, so "m48" and "m88" give "m48/m88" whatever
        // stands between them.
        if (short_name.empty())
            continue;
        text += text.empty() ? "" : "/";
        text += short_name;
    }
    return text;
}

std::string part_list_text(const ListedDevices& devices)
{
    constexpr std::size_t kColumn = 19;
    constexpr std::size_t kPerLine = 4;
    std::string text;
    std::size_t in_line = 0;
    for (const DeviceEntry& e : devices.entries) {
        std::string item = e.name;
        if (const std::string short_name = short_line_name(e.name); !short_name.empty())
            item += " " + short_name;
        if (in_line == 0)
            text += "  ";
        text += item;
        if (++in_line == kPerLine) {
            text += '\n';
            in_line = 0;
        } else {
            // "ATmega8 m8" has 10 characters and gets 9 blanks. An item of 19 or more still gets
            // one, so neighbours stay apart although the column shifts.
            text += std::string(item.size() < kColumn ? kColumn - item.size() : 1, ' ');
        }
    }
    // Only an unfinished last line needs this: a full one has its line break already and no blanks
    // at its end.
    if (in_line != 0) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += '\n';
    }
    return text;
}

std::string part_list_help(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A list that cannot be opened adds nothing, and the rest of the help is printed without it.
    if (!in)
        return {};
    // The braces matter: with round brackets this could be read as the declaration of a function.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const ListedDevices devices = parse_device_list(text);
    if (devices.entries.empty())
        return {};
    return "\nParts of " + path + " (--device takes the name or the short name after it):\n" +
           part_list_text(devices);
}

} // namespace tavrik::cli
