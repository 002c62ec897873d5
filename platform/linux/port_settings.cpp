#include "platform/linux/port_settings.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/text_file.h"

#include "base/ascii_case.h"

namespace tavrik::linux_hw {

namespace {

std::string_view trim(std::string_view s)
{
    // The cast is needed because isspace is undefined for negative char values. Trimming also
    // removes the carriage return of CRLF line ends.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Printable form of an outside text for a message (control bytes as '?').
std::string printable(std::string_view s)
{
    std::string out;
    for (char c : s.substr(0, 80))
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return out;
}

std::optional<uint16_t> lpt_base_of_key(const std::string& key)
{
    if (key == "LPT_0278")
        return 0x278;
    if (key == "LPT_0378")
        return 0x378;
    if (key == "LPT_03BC")
        return 0x3BC;
    return std::nullopt;
}

} // namespace

int com_number(std::string_view name)
{
    // The length must be exactly four, so "COM10" gives 0. Lower case gives 0 as well, which is
    // why the parser raises the key first.
    if (name.size() == 4 && name.substr(0, 3) == "COM" && name[3] >= '1' && name[3] <= '8')
        return name[3] - '0';
    return 0;
}

std::string lpt_key(uint16_t base)
{
    char buf[16];
    // Padding to four upper-case digits makes 0x3BC into "LPT_03BC", the same spelling that
    // lpt_base_of_key accepts.
    std::snprintf(buf, sizeof buf, "LPT_%04X", static_cast<unsigned>(base));
    return buf;
}

std::optional<std::string> device_path_problem(std::string_view path)
{
    if (path.empty())
        return "no device path given";
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "the device path contains control characters";
    // "/dev/" alone is five characters long and names the directory, not a device.
    if (path.substr(0, 5) != "/dev/" || path.size() == 5)
        return "a device path must lie under /dev/";
    // Whole path parts are compared, so "/dev/../etc/x" is refused while "/dev/a..b" passes.
    for (const auto& part : std::filesystem::path(std::string(path)))
        if (part == "." || part == "..")
            return "a device path must not contain \".\" or \"..\"";
    return std::nullopt;
}

PortSettings parse_port_settings(std::string_view text)
{
    PortSettings s;
    int line_no = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        if (line.size() > kMaxPortSettingsLine) {
            s.problems.push_back(std::string(kPortSettingsFile) + " line " + std::to_string(line_no) +
                                 " is longer than " + std::to_string(kMaxPortSettingsLine) +
                                 " characters; ignored");
            continue;
        }
        line = trim(line);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;

        auto complain = [&](const std::string& what) {
            s.problems.push_back(std::string(kPortSettingsFile) + " line " + std::to_string(line_no) +
                                 ": " + what);
        };
        auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            complain("\"" + printable(line) + "\" is not of the form NAME=VALUE; ignored");
            continue;
        }
        std::string key = to_upper_ascii(trim(line.substr(0, eq)));
        std::string_view value = trim(line.substr(eq + 1));

        if (key == "DIRECT_IO") {
            std::string v = to_upper_ascii(value);
            if (v == "ON")
                s.direct_io = true;
            else if (v == "OFF")
                s.direct_io = false;
            else
                complain("direct_io must be on or off, not \"" + printable(value) + "\"; it stays " +
                         (s.direct_io ? "on" : "off"));
            continue;
        }

        const int com = com_number(key);
        const auto lpt = lpt_base_of_key(key);
        if (!com && !lpt) {
            complain("unknown setting \"" + printable(key) +
                     "\" (known: COM1..COM8, LPT_0278, LPT_0378, LPT_03BC, direct_io); ignored");
            continue;
        }
        if (auto problem = device_path_problem(value)) {
            std::string reason = "\"" + printable(value) + "\" refused for " + key + ": " + *problem;
            complain(reason);
            s.refused[key] = std::string(kPortSettingsFile) + " line " + std::to_string(line_no) +
                             ": " + reason;
            if (com)
                s.com_devices.erase(com);
            else
                s.lpt_devices.erase(*lpt);
            continue;
        }
        s.refused.erase(key);
        if (com)
            s.com_devices[com] = std::string(value);
        else
            s.lpt_devices[*lpt] = std::string(value);
    }
    return s;
}

PortSettings load_port_settings(const std::string& path)
{
    // Opening a FIFO would wait for a writer; a device or folder is no settings file.
    if (file_kind(path) == FileKind::Other) {
        PortSettings s;
        s.problems.push_back(std::string(kPortSettingsFile) +
                             " is not a regular file and was not read; the default devices are used");
        return s;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text(kMaxPortSettingsBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxPortSettingsBytes) {
        PortSettings s;
        s.problems.push_back(std::string(kPortSettingsFile) + " is larger than " +
                             std::to_string(kMaxPortSettingsBytes / 1024) +
                             " KB and was not read; the default devices are used");
        return s;
    }
    return parse_port_settings(text);
}

} // namespace tavrik::linux_hw
