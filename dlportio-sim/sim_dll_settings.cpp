#include "dlportio-sim/sim_dll_settings.h"

#include <sstream>

#include "base/ascii_case.h"

namespace tavrik::simdll {

namespace {

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Empty when the value was taken, else why not.
std::string take(SimDllSettings& s, const std::string& name, const std::string& value)
{
    if (value.empty())
        return "no value for '" + name + "'";
    if (name == "chip") {
        s.chip = value;
    } else if (name == "part") {
        s.part = value;
    } else if (name == "port") {
        if (value == "0278")
            s.port = 0x278;
        else if (value == "0378")
            s.port = 0x378;
        else if (equal_nocase(value, "03BC"))
            s.port = 0x3BC;
        else
            return "port '" + value + "' is none of 0278, 0378, 03BC";
    } else if (name == "adapter") {
        using K = sim::ParallelAdapterKind;
        if (equal_nocase(value, "avr"))
            s.adapter = K::AvrProgramming;
        else if (equal_nocase(value, "an589"))
            s.adapter = K::An589;
        else if (equal_nocase(value, "p16pro"))
            s.adapter = K::P16Pro;
        else if (equal_nocase(value, "p16pro-inverted"))
            s.adapter = K::P16ProInverted;
        else
            return "adapter '" + value + "' is none of avr, an589, p16pro, p16pro-inverted";
    } else {
        return "unknown setting '" + name + "'";
    }
    return {};
}

} // namespace

SettingsRead parse_sim_dll_settings(const std::string& text)
{
    SettingsRead read;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string t = trimmed(line);
        if (t.empty() || t[0] == '#' || t[0] == ';')
            continue;
        const auto eq = t.find('=');
        std::string problem;
        if (eq == std::string::npos)
            problem = "no '=' in \"" + t + "\"";
        else
            problem = take(read.settings, to_lower_ascii(trimmed(t.substr(0, eq))), trimmed(t.substr(eq + 1)));
        if (!problem.empty())
            read.problems.push_back("line " + std::to_string(number) + ": " + problem);
    }
    return read;
}

} // namespace tavrik::simdll
