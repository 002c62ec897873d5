// The last line of a successful write, verify or read: what was written,
// compared or read, how many bytes, and how long it took.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "tavrik/app/app_state.h"
#include "tavrik/app/command_files.h"

namespace tavrik::cli {

struct RunFiles {
    std::string file;       // the current file of write and verify (full path)
    std::string label;      // the name it is given, where not its own ("standard input")
    bool eeprom = false;    // it holds EEPROM data
    bool dump = false;      // it is a readback dump
    std::string companion;  // the .eep companion that was written or verified too
    bool dump_eeprom = false;  // the dump's EEPROM section was written or verified too
    // The files as read once for the command.
    std::shared_ptr<const CommandFiles> images;
    std::string read_output;  // read --output: the FLASH file written beside Readback.txt
};

RunFiles run_files(const AppState& s, Command command);

// Where the files of a write or verify end, for the share of their passes:
// FLASH words and EEPROM bytes, 0 where a pass covers the whole memory (a
// dump, no file of that memory).
struct FileEnds {
    int flash_words = 0;
    int eeprom_bytes = 0;
};
FileEnds file_ends(const RunFiles& files);

// "blink.hex" of "/home/me/blink.hex", as a message shows it (shown_name).
std::string file_name_of(const std::string& path);

// How the texts name the EEPROM data that comes with the FLASH file: its
// .eep companion ("blink.eep"), or an ELF file's section ("the .eeprom
// section of fw.elf").
std::string companion_name(const RunFiles& files);
// Why --eep found none: "no blink.eep beside the file", or "fw.elf has no
// .eeprom section"; `companion_path` is where the .eep would be.
std::string no_companion_text(const RunFiles& files, const std::string& companion_path);

// What a write or verify takes from its files: "1854 bytes FLASH from
// blink.hex and 6 bytes EEPROM from blink.eep" ("of" for verify).
std::string memories_text(bool write, const AppState& s, const RunFiles& files);

// -v: the SCK frequency of each speed on this PC, from the run's calibrated
// delay, and the speed the run went at; nothing before any calibration.
void print_speeds(std::ostream& out, const AppState& s);

// Nothing for the other commands.
void print_summary(std::ostream& out, Command command, const AppState& s, const RunFiles& files,
                   uint32_t elapsed_ms);

} // namespace tavrik::cli
