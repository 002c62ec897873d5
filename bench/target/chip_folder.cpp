// Chip state in a folder: flash.bin and eeprom.bin as raw bytes in address
// order at the part's full size, and chip.ini with the part, lock bits, RCEN
// and fuses. Files are replaced by writing a temporary file and renaming it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/target/avr_target.h"

namespace tavrik::sim {

namespace fs = std::filesystem;

namespace {

// Writes `bytes` to `path` through a temporary file in the same folder.
std::string replace_file(const fs::path& path, const std::string& bytes)
{
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return "Cannot create " + tmp.string() + ".";
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
            return "Cannot write " + tmp.string() + ".";
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return "Cannot replace " + path.string() + ".";
    }
    return {};
}

std::string hex_byte(uint8_t v)
{
    char b[8];
    std::snprintf(b, sizeof b, "0x%02X", v);
    return b;
}

const char* programmed(bool on)
{
    return on ? "programmed" : "unprogrammed";
}

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool parse_programmed(const std::string& v, bool& out)
{
    if (v == "programmed")
        out = true;
    else if (v == "unprogrammed")
        out = false;
    else
        return false;
    return true;
}

bool parse_byte(const std::string& v, uint8_t& out)
{
    if (v.size() != 4 || v[0] != '0' || (v[1] != 'x' && v[1] != 'X'))
        return false;
    unsigned value = 0;
    for (std::size_t i = 2; i < 4; ++i) {
        const char c = v[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        value = value * 16 + d;
    }
    out = static_cast<uint8_t>(value);
    return true;
}

// Reads a memory file; missing means erased. Empty on success.
std::string read_memory(const fs::path& path, std::vector<uint8_t>& memory, const char* what,
                        std::string_view part)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        return {};
    const auto size = fs::file_size(path, ec);
    if (ec)
        return "Cannot read " + path.string() + ".";
    if (size != memory.size())
        return path.string() + " has " + std::to_string(size) + " bytes, but the " +
               std::string(part) + " has " + std::to_string(memory.size()) + " bytes of " + what +
               ".";
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
    if (!in)
        return "Cannot read " + path.string() + ".";
    return {};
}

} // namespace

std::string save_chip(const AvrTarget& target, const std::string& folder)
{
    const fs::path dir(folder);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec))
        return "Cannot create the chip folder " + folder + ".";
    const auto& part = target.part();
    std::ostringstream ini;
    ini << "part=" << part.name << '\n'
        << "lock1=" << programmed(target.lock1_programmed()) << '\n'
        << "lock2=" << programmed(target.lock2_programmed()) << '\n';
    if (part.has_rcen)
        ini << "rcen=" << programmed(target.rcen_programmed()) << '\n';
    if (part.mega_instructions) {
        ini << "boot_locks=" << hex_byte(static_cast<uint8_t>(target.lock_bits() | 0xC3)) << '\n'
            << "fuse_low=" << hex_byte(target.fuse_low()) << '\n'
            << "fuse_high=" << hex_byte(target.fuse_high()) << '\n';
        if (part.has_extended_fuse)
            ini << "fuse_ext=" << hex_byte(target.fuse_ext()) << '\n';
    }
    const auto& f = target.flash();
    const auto& e = target.eeprom();
    std::string err = replace_file(dir / "flash.bin", std::string(f.begin(), f.end()));
    if (err.empty())
        err = replace_file(dir / "eeprom.bin", std::string(e.begin(), e.end()));
    if (err.empty())
        err = replace_file(dir / "chip.ini", ini.str());
    return err;
}

std::string AvrTarget::save(const std::string& folder) const
{
    return save_chip(*this, folder);
}

bool folder_holds_chip(const std::string& folder)
{
    std::error_code ec;
    for (const char* f : {"chip.ini", "flash.bin", "eeprom.bin"})
        if (fs::exists(fs::path(folder) / f, ec))
            return true;
    return false;
}

ChipLoadResult load_chip(const std::string& folder, VirtualClock& clock)
{
    ChipLoadResult result;
    const fs::path dir(folder);
    const fs::path ini_path = dir / "chip.ini";
    std::ifstream ini(ini_path);
    if (!ini) {
        result.error = "No chip in " + folder + ": chip.ini is missing.";
        return result;
    }
    struct Settings {
        std::string part;
        std::optional<bool> lock1, lock2, rcen;
        std::optional<uint8_t> boot_locks, fuse_low, fuse_high, fuse_ext;
    } s;
    std::string line;
    int number = 0;
    while (std::getline(ini, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        const auto eq = line.find('=');
        const std::string where = ini_path.string() + " line " + std::to_string(number);
        if (eq == std::string::npos) {
            result.error = where + ": \"" + line + "\" is not a key=value line.";
            return result;
        }
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        bool ok = true;
        bool flag = false;
        uint8_t byte = 0;
        if (key == "part") {
            s.part = value;
        } else if (key == "lock1" || key == "lock2" || key == "rcen") {
            ok = parse_programmed(value, flag);
            (key == "lock1" ? s.lock1 : key == "lock2" ? s.lock2 : s.rcen) = flag;
        } else if (key == "boot_locks" || key == "fuse_low" || key == "fuse_high" ||
                   key == "fuse_ext") {
            ok = parse_byte(value, byte);
            (key == "boot_locks"  ? s.boot_locks
             : key == "fuse_low"  ? s.fuse_low
             : key == "fuse_high" ? s.fuse_high
                                  : s.fuse_ext) = byte;
        } else {
            result.error = where + ": unknown key \"" + key + "\".";
            return result;
        }
        if (!ok) {
            result.error = where + ": bad value \"" + value + "\" for " + key + ".";
            return result;
        }
    }
    if (s.part.empty()) {
        result.error = ini_path.string() + " names no part (part=...).";
        return result;
    }
    const AvrPartInfo* part = find_avr_part(s.part);
    if (!part) {
        result.error = "Unknown part \"" + s.part + "\" in " + ini_path.string() + ".";
        return result;
    }
    AvrTarget t(*part, clock);
    std::string err = read_memory(dir / "flash.bin", t.flash(), "FLASH", part->name);
    if (err.empty())
        err = read_memory(dir / "eeprom.bin", t.eeprom(), "EEPROM", part->name);
    if (!err.empty()) {
        result.error = err;
        return result;
    }
    uint8_t locks = s.boot_locks.value_or(0xFF);
    locks = static_cast<uint8_t>(locks | 0x03);
    if (s.lock1.value_or(false))
        locks = static_cast<uint8_t>(locks & ~0x01);
    if (s.lock2.value_or(false))
        locks = static_cast<uint8_t>(locks & ~0x02);
    t.set_lock_bits(locks);
    if (part->has_rcen && s.rcen)
        t.set_rcen_programmed(*s.rcen);
    if (s.fuse_low)
        t.set_fuse_low(*s.fuse_low);
    if (s.fuse_high)
        t.set_fuse_high(*s.fuse_high);
    if (s.fuse_ext)
        t.set_fuse_ext(*s.fuse_ext);
    result.target.emplace(std::move(t));
    return result;
}

} // namespace tavrik::sim
