/*
 * Words the closing line of a successful write, verify or read, and the speed lines of -v.
 * run_files starts a RunFiles from the application state; the fields it leaves empty, such as
 * images and companion, have to be filled in before memories_text, which uses images without a
 * null check. Byte counts come from hex_extent on the images already in memory, so the texts agree
 * with the data the command used. file_ends measures the same images to tell how far each pass has
 * to go.
 */
#include "cli/run_summary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/frequency_text.h"
#include "base/shown_name.h"
#include "runs/readback.h"
#include "imagefile/hex_checks.h"
#include "imagefile/memory_writer.h"

namespace tavrik::cli {

namespace {

std::string bytes_text(long bytes, const char* memory)
{
    return std::to_string(bytes) + (bytes == 1 ? " byte " : " bytes ") + memory;
}

// Two decimals are kept: 1234 ms gives "1.23 s".
std::string seconds_text(uint32_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", ms / 1000.0);
    return text;
}

// "2346 bytes FLASH from blink.hex".
std::string file_part(const HexImage& image, const std::string& name, bool eeprom, const char* linking,
                      Addressing addressing)
{
    // EEPROM data is measured with First64K whatever addressing the FLASH uses. A negative count
    // from hex_extent drops the number and leaves "FLASH from blink.hex".
    const long bytes = hex_extent(image, eeprom ? Addressing::First64K : addressing).bytes;
    const std::string what = bytes >= 0 ? bytes_text(bytes, eeprom ? "EEPROM" : "FLASH")
                                        : std::string(eeprom ? "EEPROM" : "FLASH");
    return what + " " + linking + " " + name;
}

// False as well while images is null, so the companion texts can be built before the files are
// read.
bool from_elf(const RunFiles& files) { return files.images && files.images->elf; }

std::string main_name(const RunFiles& files)
{
    return files.label.empty() ? file_name_of(files.file) : files.label;
}

} // namespace

std::string file_name_of(const std::string& path)
{
    return shown_name(std::filesystem::path(path).filename().string());
}

FileEnds file_ends(const RunFiles& files)
{
    FileEnds ends;
    // Images not yet read give zeros too, the same answer as for a dump.
    if (files.file.empty() || files.dump || !files.images)
        return ends;
    // Before the command the part is not known: a FLASH file's address
    // records are taken as a big part takes them (a small one refuses the
    // file before any progress).
    const long end =
        std::max(hex_extent(files.images->file, files.eeprom ? Addressing::First64K : Addressing::Linear32).end, 0L);
    // An EEPROM file leaves flash_words at 0, since its end says nothing about the FLASH.
    if (files.eeprom) {
        ends.eeprom_bytes = static_cast<int>(end);
        return ends;
    }
    // `end` counts bytes and a word holds two, so an odd end rounds up: 5 bytes give (5 + 1) / 2 =
    // 3 words.
    ends.flash_words = static_cast<int>((end + 1) / 2);
    if (!files.companion.empty())
        ends.eeprom_bytes = static_cast<int>(std::max(hex_extent(files.images->companion).end, 0L));
    return ends;
}

RunFiles run_files(const AppState& s, Command command)
{
    // A command that takes no file gets an empty RunFiles, even while the state still has a
    // current file.
    RunFiles f;
    if (!command_takes_file(command))
        return f;
    f.file = s.CurrentFilePath;
    f.eeprom = s.EepromFile;
    return f;
}

std::string companion_name(const RunFiles& files)
{
    return from_elf(files) ? "the .eeprom section of " + main_name(files) : file_name_of(files.companion);
}

std::string no_companion_text(const RunFiles& files, const std::string& companion_path)
{
    return from_elf(files) ? main_name(files) + " has no .eeprom section"
                           : "no " + file_name_of(companion_path) + " beside the file";
}

std::string memories_text(bool write, const AppState& s, const RunFiles& files)
{
    // FlashWords counts words, hence the doubling: 4096 words are 8192 bytes.
    const Addressing addressing = addressing_for(2L * s.FlashWords);
    const char* linking = write ? "from" : "of";
    const std::string name = main_name(files);
    std::string text = file_part(files.images->main(), name, files.eeprom, linking, addressing);
    // A companion without data leaves the EEPROM alone (see the write command).
    if (!files.companion.empty() && write && hex_extent(files.images->companion).bytes == 0)
        text += "; " + companion_name(files) + " holds no EEPROM data: the EEPROM is not written";
    else if (!files.companion.empty())
        text += " and " + file_part(files.images->companion, companion_name(files), true, linking, addressing);
    // A dump holds both memories under one name, so its EEPROM is mentioned without a byte count
    // of its own.
    if (files.dump_eeprom)
        text += std::string(" and EEPROM ") + linking + " " + name;
    return text;
}

void print_summary(std::ostream& out, Command command, const AppState& s, const RunFiles& files,
                   uint32_t elapsed_ms)
{
    std::string line;
    switch (command) {
    case Command::Write:
    case Command::Verify: {
        const bool write = command == Command::Write;
        line = (write ? "wrote " : "verified ") + memories_text(write, s, files);
        break;
    }
    // The sizes come from the part in the state, not from a file: 4096 words are reported as 8192
    // bytes.
    case Command::Read:
        line = "read " + bytes_text(2L * s.FlashWords, "FLASH") + " and " +
               bytes_text(s.EepromBytes, "EEPROM") + " into " + kReadbackFile;
        if (files.read_output == "-")
            line += ", FLASH as Intel HEX on standard output";
        else if (!files.read_output.empty())
            line += ", " + file_name_of(files.read_output) + " and " +
                    file_name_of(eeprom_output_path(files.read_output));
        break;
    default: return;
    }
    out << line << " in " << seconds_text(elapsed_ms) << '\n' << std::flush;
}

void print_speeds(std::ostream& out, const AppState& s)
{
    // A clock given with --target-clock is named before the fuses; "assumed" is left for the case
    // where neither supplied one.
    if (s.FastTiming)
        out << "tavrik-cli: fast timing for a target clock of " << frequency_text(s.TargetClockHz) << " ("
            << (s.TargetClockGiven            ? std::string("--target-clock")
                : s.TargetClockSetting.empty() ? std::string("assumed")
                                               : "the fuses: " + s.TargetClockSetting)
            << ")\n";
    // The fast timing line above needs no calibration, so it is printed before this return.
    if (s.CalibrationReads <= 0)
        return;
    out << "tavrik-cli: SCK on this PC:";
    // Comparing with kSlowestSpeed finds the first entry, which gets a space where the later ones
    // get a comma.
    for (int level = kSlowestSpeed; level <= 3; ++level)
        out << (level == kSlowestSpeed ? " " : ", ") << speed_name(level) << ' '
            << frequency_text(sck_frequency_hz(s, level));
    out << " (this run: " << speed_name(s.SpeedLevel) << (s.RescueClock ? ", with the rescue clock" : "")
        << ")\n";
}

} // namespace tavrik::cli
