// tavrik-ports.cfg: the small file in the start directory that says which
// devices stand for the program's ports on this machine, kept apart so that
// tavrik.cfg keeps its layout. One setting a line:
//
//   COM1=/dev/ttyUSB0        a COM port's device (default /dev/ttyS0 .. /dev/ttyS7)
//   LPT_0378=/dev/parport0   the device for a parallel base address (0278, 0378, 03BC)
//   direct_io=on             direct port instructions instead of ppdev (root, x86)
//
// Blank lines and lines starting with '#' or ';' are comments. The content is
// outside input: a device path must lie under /dev/; it is only ever opened.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik::linux_hw {

inline constexpr const char* kPortSettingsFile = "tavrik-ports.cfg";
inline constexpr std::size_t kMaxPortSettingsBytes = 16 * 1024;
// Longest line taken; a longer one is ignored and not echoed.
inline constexpr std::size_t kMaxPortSettingsLine = 200;

struct PortSettings {
    std::map<int, std::string> com_devices;         // COM number 1..8 -> device path
    std::map<uint16_t, std::string> lpt_devices;    // 0x278, 0x378, 0x3BC -> device path
    bool direct_io = false;
    // Settings the file names but that were refused: key -> the reason, so
    // that using that port says why instead of falling back to a default.
    std::map<std::string, std::string> refused;
    // Every problem found, one text each, for the front ends to show.
    std::vector<std::string> problems;
};

// Checks a device path from outside: absolute, under /dev/, no "." or ".."
// parts, no control characters. Nothing when it is fine, else the reason.
std::optional<std::string> device_path_problem(std::string_view path);

// Reads the settings from text; problems are collected, never fatal.
PortSettings parse_port_settings(std::string_view text);
// Reads the settings file; a missing file gives the defaults.
PortSettings load_port_settings(const std::string& path);

// "COM3" -> 3; 0 when the name is none of COM1..COM8.
int com_number(std::string_view name);
// The settings key of a parallel base address, e.g. "LPT_0378".
std::string lpt_key(uint16_t base);

} // namespace tavrik::linux_hw
