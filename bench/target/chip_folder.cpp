// Chip state in a folder: flash.bin and eeprom.bin as raw bytes in address
// order at the part's full size, and chip.ini with the part, lock bits, RCEN
// or FSTRT, fuses and the factory calibration bytes.
//
// A save writes the three files whole under temporary names (name.tmp), each
// put on the disk, then marks the set complete with save.ready, renames the
// three into place and removes the mark. A run killed (or a power cut) at any
// step leaves a folder that the next load or save settles to one chip of one
// moment: with save.ready the renames left are done, without it the
// temporary files are an unfinished save and go.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "base/hex_digits.h"
#include "bench/target/avr_target.h"
#include "platform/bounded_line.h"
#include "platform/text_file.h"

namespace tavrik::sim {

namespace fs = std::filesystem;

namespace {

// Parts of which earlier builds kept one calibration byte, where the chip has
// two: their folders give byte 0, and byte 1 is the chip's factory value.
bool kept_one_calibration_byte(const AvrPartInfo& part)
{
    const std::string_view name = part.name;
    return name == "ATtiny13" || name == "ATtiny2313";
}

constexpr const char* kChipFileNames[] = {"flash.bin", "eeprom.bin", "chip.ini"};
// Present while the three temporary files are complete and not all renamed.
constexpr const char* kSaveReady = "save.ready";

fs::path temporary_of(const fs::path& path)
{
    fs::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

// Removes a file or a link under one of the folder's own names; anything
// else (a folder) is left for the checks to name.
void remove_left(const fs::path& path)
{
    std::error_code ec;
    const auto left = fs::symlink_status(path, ec);
    if (fs::is_symlink(left) || fs::is_regular_file(left))
        fs::remove(path, ec);
}

// A memory file or chip.ini in the folder that is not a regular file.
std::string odd_file(const fs::path& path)
{
    return path.string() + " is not a regular file.";
}

// Writes `bytes` to the temporary file beside `path`, created new (a file or
// a link a killed run left there goes first: the chip is never written where
// a link points), and puts it on the disk; empty on success, and `written`
// is the file for the rename.
std::string write_temporary(const fs::path& path, const std::string& bytes, FileIdentity& written)
{
    const fs::path tmp = temporary_of(path);
    TextFile out;
    if (!out.open(tmp.string(), TextFile::Mode::Fresh))
        return out.refused_not_regular() ? odd_file(tmp) : "Cannot create " + tmp.string() + ".";
    bool ok = out.write_bytes(bytes);
    ok = out.sync() && ok;
    written = out.identity();
    ok = out.close() && ok;
    if (!ok)
        return "Cannot write " + tmp.string() + " (disk full?).";
    return {};
}

bool is_odd(const fs::path& path)
{
    std::error_code ec;
    const auto st = fs::status(path, ec);
    return st.type() != fs::file_type::not_found && !fs::is_regular_file(st);
}

// Brings a folder a killed save left back to one chip: with save.ready the
// temporary files were complete, so those not yet renamed are renamed now;
// without it they are an unfinished save and are removed, and the previous
// files stay the chip. Empty on success, else a message (nothing is to be
// read or written in the folder then).
std::string settle_folder(const fs::path& dir)
{
    const fs::path ready = dir / kSaveReady;
    if (is_odd(ready))
        return odd_file(ready);
    // A mark not yet renamed into place marks nothing.
    remove_left(temporary_of(ready));
    std::error_code ec;
    const bool complete = fs::exists(ready, ec);
    for (const char* name : kChipFileNames) {
        const fs::path tmp = temporary_of(dir / name);
        if (complete && fs::is_regular_file(fs::symlink_status(tmp, ec))) {
            fs::rename(tmp, dir / name, ec);
            if (ec)
                return "Cannot replace " + (dir / name).string() + ".";
        } else {
            remove_left(tmp);
        }
    }
    if (complete) {
        sync_folder(dir.string());
        fs::remove(ready, ec);
        if (ec)
            return "Cannot remove " + ready.string() + ".";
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

// An outside text as shown in a message: control bytes as '?'.
std::string shown(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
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
    const int value = hex_pair_value(v[2], v[3]);
    if (value < 0)
        return false;
    out = static_cast<uint8_t>(value);
    return true;
}

// Bytes written as 0xNN separated by blanks.
bool parse_byte_list(const std::string& v, std::vector<uint8_t>& out)
{
    std::istringstream in(v);
    std::string item;
    out.clear();
    while (in >> item) {
        uint8_t b = 0;
        if (!parse_byte(item, b))
            return false;
        out.push_back(b);
    }
    return !out.empty();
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

ChipFiles chip_files(const AvrTarget& target)
{
    const auto& part = target.part();
    std::ostringstream ini;
    ini << "part=" << part.name << '\n'
        << "lock1=" << programmed(target.lock1_programmed()) << '\n'
        << "lock2=" << programmed(target.lock2_programmed()) << '\n';
    if (part.has_rcen)
        ini << "rcen=" << programmed(target.rcen_programmed()) << '\n';
    if (part.classic_fuses == ClassicFuses::Fstrt)
        ini << "fstrt=" << programmed(target.fstrt_programmed()) << '\n';
    if (part.classic_fuses == ClassicFuses::FuseByte || part.classic_fuses == ClassicFuses::LowBits)
        ini << "fuse=" << hex_byte(target.fuse_low()) << '\n';
    if (part.mega_instructions) {
        ini << "boot_locks=" << hex_byte(static_cast<uint8_t>(target.lock_bits() | 0xC3)) << '\n'
            << "fuse_low=" << hex_byte(target.fuse_low()) << '\n'
            << "fuse_high=" << hex_byte(target.fuse_high()) << '\n';
        if (part.has_extended_fuse)
            ini << "fuse_ext=" << hex_byte(target.fuse_ext()) << '\n';
    }
    if (part.calibration_bytes > 0) {
        ini << "calibration=";
        for (unsigned i = 0; i < part.calibration_bytes; ++i)
            ini << (i ? " " : "") << hex_byte(target.calibration(i));
        ini << '\n';
    }
    const auto& f = target.flash();
    const auto& e = target.eeprom();
    return ChipFiles{std::string(f.begin(), f.end()), std::string(e.begin(), e.end()), ini.str()};
}

std::string save_chip(const AvrTarget& target, const std::string& folder)
{
    const fs::path dir(folder);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec))
        return "Cannot create the chip folder " + folder + ".";
    // What a killed save left is settled first: a mark left standing would
    // make temporary files of this save, half written, count as complete.
    if (std::string err = settle_folder(dir); !err.empty())
        return err;
    const ChipFiles files = chip_files(target);
    const std::pair<fs::path, const std::string*> parts[] = {
        {dir / "flash.bin", &files.flash}, {dir / "eeprom.bin", &files.eeprom}, {dir / "chip.ini", &files.ini}};
    const fs::path ready = dir / kSaveReady;
    const std::string mark = "flash.bin.tmp, eeprom.bin.tmp and chip.ini.tmp are complete.\n";
    std::string err;
    FileIdentity written[3];
    for (std::size_t i = 0; i < 3 && err.empty(); ++i) {
        const fs::path& path = parts[i].first;
        if (is_odd(path) || is_odd(temporary_of(path)))
            err = odd_file(is_odd(path) ? path : temporary_of(path));
        else
            err = write_temporary(path, *parts[i].second, written[i]);
    }
    FileIdentity mark_written;
    if (err.empty())
        err = write_temporary(ready, mark, mark_written);
    if (err.empty() && !rename_written(temporary_of(ready).string(), ready.string(), mark_written))
        err = "Cannot create " + ready.string() + ".";
    if (!err.empty()) {
        // Not marked complete: the previous chip stays whole.
        remove_left(temporary_of(ready));
        for (const auto& [path, bytes] : parts)
            if (!is_odd(temporary_of(path)))
                fs::remove(temporary_of(path), ec);
        return err;
    }
    // The mark on the disk before any rename, the renames before its removal.
    sync_folder(folder);
    for (std::size_t i = 0; i < 3; ++i) {
        const fs::path& path = parts[i].first;
        // The mark stays with the files not yet renamed: the next load or
        // save finishes the renames.
        if (!rename_written(temporary_of(path).string(), path.string(), written[i]))
            return "Cannot replace " + path.string() + ".";
    }
    sync_folder(folder);
    // A mark that cannot be removed marks nothing left to do; the next load
    // or save removes it or says why it cannot.
    fs::remove(ready, ec);
    return {};
}

std::string AvrTarget::save(const std::string& folder) const
{
    return save_chip(*this, folder);
}

bool folder_holds_chip(const std::string& folder)
{
    std::error_code ec;
    for (const char* f : {"chip.ini", "flash.bin", "eeprom.bin", kSaveReady})
        if (fs::exists(fs::path(folder) / f, ec))
            return true;
    return false;
}

ChipLoadResult load_chip(const std::string& folder, VirtualClock& clock)
{
    ChipLoadResult result;
    const fs::path dir(folder);
    const fs::path ini_path = dir / "chip.ini";
    if (std::string err = settle_folder(dir); !err.empty()) {
        result.error = err;
        return result;
    }
    for (const char* name : kChipFileNames) {
        if (is_odd(dir / name)) {
            result.error = odd_file(dir / name);
            return result;
        }
    }
    std::ifstream ini(ini_path, std::ios::binary);
    if (!ini) {
        result.error = "No chip in " + folder + ": chip.ini is missing.";
        return result;
    }
    struct Settings {
        std::string part;
        std::optional<bool> lock1, lock2, rcen, fstrt;
        std::optional<uint8_t> boot_locks, fuse_low, fuse_high, fuse_ext;
        std::vector<uint8_t> calibration;
    } s;
    std::string line;
    int number = 0;
    for (LineRead read; (read = read_bounded_line(ini, line, kMaxChipIniLine)) != LineRead::End;) {
        ++number;
        if (read == LineRead::TooLong) {
            result.error = ini_path.string() + " line " + std::to_string(number) +
                           " is longer than " + std::to_string(kMaxChipIniLine) + " characters.";
            return result;
        }
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        const auto eq = line.find('=');
        const std::string where = ini_path.string() + " line " + std::to_string(number);
        if (eq == std::string::npos) {
            result.error = where + ": \"" + shown(line) + "\" is not a key=value line.";
            return result;
        }
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        bool ok = true;
        bool flag = false;
        uint8_t byte = 0;
        if (key == "part") {
            s.part = value;
        } else if (key == "lock1" || key == "lock2" || key == "rcen" || key == "fstrt") {
            ok = parse_programmed(value, flag);
            (key == "lock1"   ? s.lock1
             : key == "lock2" ? s.lock2
             : key == "rcen"  ? s.rcen
                              : s.fstrt) = flag;
        } else if (key == "boot_locks" || key == "fuse_low" || key == "fuse" ||
                   key == "fuse_high" || key == "fuse_ext") {
            ok = parse_byte(value, byte);
            (key == "boot_locks"  ? s.boot_locks
             : key == "fuse_high" ? s.fuse_high
             : key == "fuse_ext"  ? s.fuse_ext
                                  : s.fuse_low) = byte;
        } else if (key == "calibration") {
            ok = parse_byte_list(value, s.calibration);
        } else {
            result.error = where + ": unknown key \"" + shown(key) + "\".";
            return result;
        }
        if (!ok) {
            result.error = where + ": bad value \"" + shown(value) + "\" for " + key + ".";
            return result;
        }
    }
    if (s.part.empty()) {
        result.error = ini_path.string() + " names no part (part=...).";
        return result;
    }
    const AvrPartInfo* part = find_avr_part(s.part);
    if (!part) {
        result.error = "Unknown part \"" + shown(s.part) + "\" in " + ini_path.string() + ".";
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
    // Bits the part does not have read 1 whatever the file says.
    uint8_t locks = s.boot_locks.value_or(0xFF);
    locks = static_cast<uint8_t>(locks | 0x03 | ~part->lock_bits_present);
    if (s.lock1.value_or(false))
        locks = static_cast<uint8_t>(locks & ~0x01);
    if (s.lock2.value_or(false))
        locks = static_cast<uint8_t>(locks & ~0x02);
    t.set_lock_bits(locks);
    if (part->has_rcen && s.rcen)
        t.set_rcen_programmed(*s.rcen);
    if (part->classic_fuses == ClassicFuses::Fstrt && s.fstrt)
        t.set_fstrt_programmed(*s.fstrt);
    if (!s.calibration.empty()) {
        if (s.calibration.size() != part->calibration_bytes &&
            !(s.calibration.size() == 1 && kept_one_calibration_byte(*part))) {
            result.error = ini_path.string() + ": the " + std::string(part->name) + " has " +
                           std::to_string(part->calibration_bytes) +
                           " calibration bytes, not " + std::to_string(s.calibration.size()) +
                           ".";
            return result;
        }
        // A byte the folder does not hold keeps the factory value.
        for (unsigned i = 0; i < s.calibration.size(); ++i)
            t.set_calibration(i, s.calibration[i]);
    }
    if (s.fuse_low)
        t.set_fuse_low(static_cast<uint8_t>(*s.fuse_low | part->fuse_low_fixed_ones));
    if (s.fuse_high)
        t.set_fuse_high(static_cast<uint8_t>(*s.fuse_high | part->fuse_high_fixed_ones));
    if (s.fuse_ext)
        t.set_fuse_ext(static_cast<uint8_t>(*s.fuse_ext | part->fuse_ext_fixed_ones));
    // Put into the socket, the chip powers up on the clock its fuses choose.
    t.latch_clock_fuses();
    result.target.emplace(std::move(t));
    return result;
}

} // namespace tavrik::sim
