#include <filesystem>

#include "avr/connection.h"
#include "base/hex_digits.h"
#include "avr/instructions.h"
#include "image/failure_texts.h"
#include "image/hex_input.h"
#include "image/hex_tmp.h"
#include "image/readback.h"
#include "image/runs.h"
#include "platform/text_file.h"
#include "portio/link.h"
#include "tavrik/app/commands.h"
#include "tavrik/app/settings_file.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

// After Read, Write and Verify: the target runs again where the backend
// can hold the lines (9x family, COM ports).
void release_after_run(AppState& s)
{
    if (s.DirectPortAccess || s.ComPortSelected)
        release_target(s);
}

bool erase_before_write(const AppState& s) { return s.MainWindow->checked(id::kEraseBeforeWrite); }

// With the EEPROM option a dump brings its own EEPROM: its EEPROM section,
// converted into eep.tmp, takes the place of the .eep companion. Without the
// option its FLASH alone is used.
bool eeprom_from_dump(const AppState& s)
{
    return s.ProgramEepAfterHex && !s.EepromFile && is_readback_dump(s.CurrentFileName);
}

std::string eep_tmp_path(const AppState& s)
{
    return (std::filesystem::path(s.StartDirectory) / kEepTmpFile).string();
}

std::string companion_path(const AppState& s)
{
    return eeprom_from_dump(s) ? eep_tmp_path(s) : eep_companion_path(s.CurrentFilePath);
}

// eep.tmp lives for one command: removed when it ends, however it ends.
class EepTmpRemoval {
public:
    explicit EepTmpRemoval(const AppState& s) : path_(eeprom_from_dump(s) ? eep_tmp_path(s) : "") {}
    ~EepTmpRemoval()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove(path_, ignored);
    }
    EepTmpRemoval(const EepTmpRemoval&) = delete;
    EepTmpRemoval& operator=(const EepTmpRemoval&) = delete;

private:
    std::string path_;
};

// A file that addresses memory beyond 64 KB is refused with the record named;
// one at which a run would break off in a format error is refused with the
// run's text, before the chip is erased and the records before it written;
// one with data records after the end record the run stops at (files joined
// with cat) is refused naming that record, since they would be left out.
bool file_readable_within_64k(AppState& s, const std::string& path)
{
    return step_done(s, check_first_64k(s, path)) && step_done(s, check_records_readable(s, path));
}

// Steps shared by Write and Verify before any device access: a file must be
// selected and, unless it is a dump, pass the HEX pre-check (or the user
// goes on regardless), stay within the first 64 KB and read through by the
// run's rules; a dump must convert
// into hex.tmp, and its EEPROM section into eep.tmp when the EEPROM is to
// follow. False ends the command.
bool file_ready(AppState& s)
{
    if (!s.FileSelected) {
        refuse(s, "No File selected!", "ERROR!");
        return false;
    }
    if (is_readback_dump(s.CurrentFileName)) {
        // The conversion the runs make of a dump is tried once before the
        // chip is touched, so that a dump that cannot become hex.tmp (a bad
        // dump, a full disk) is reported before an erase.
        if (!step_done(s, convert_dump_to_hex(s)))
            return false;
        if (!eeprom_from_dump(s) || convert_dump_eeprom(s) == 0)
            return true;
        // The refused dump leaves no part of itself behind.
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(s.StartDirectory) / kHexTmpFile, ignored);
        return step_done(s, 1);
    }
    if (check_hex_file(s) != 0 &&
        ask(s, "Checksum wrong, continue!", "Warning!", MsgButtons::OkCancel) == MsgAnswer::Cancel)
        return false;
    if (!file_readable_within_64k(s, s.CurrentFilePath))
        return false;
    // FLASH cannot take a second value without an erase: a FLASH file that
    // gives a byte two values would fail after the erase. An EEPROM byte
    // takes the last value written, as it always has.
    return s.EepromFile || step_done(s, check_one_value_per_byte(s, s.CurrentFilePath));
}

// The connected part must hold every byte the write would program: the run
// would meet the first byte beyond its memory only after the erase and the
// bytes before it, leaving the chip erased and partly written. Such a file is
// refused with the run's own "Out of memory" text before anything is written.
bool fits_part(AppState& s, const std::string& path, bool eeprom)
{
    const long size = eeprom ? s.EepromBytes : 2L * s.FlashWords;
    const long first = first_byte_beyond(s, path, size);
    if (first < 0)
        return true;
    set_out_of_memory(s, static_cast<uint32_t>(eeprom ? first : first / 2));
    // The run's text names only the address; this one comes before anything
    // was done, which the user should know.
    s.ErrorText += "\nThe file holds data beyond the " + std::string(eeprom ? "EEPROM" : "FLASH") +
                   " of this chip (" + std::to_string(size) + " bytes): nothing was written.\n";
    return step_done(s, 1);
}

// The file and, when it is to follow, its companion. A dump is read as the
// hex.tmp that file_ready made of it in the start folder.
bool write_fits_part(AppState& s)
{
    std::string input = s.CurrentFilePath;
    if (is_readback_dump(s.CurrentFileName)) {
        enter_start_directory(s);
        input = kHexTmpFile;
    }
    if (!fits_part(s, input, s.EepromFile))
        return false;
    return s.EepromFile || !s.ProgramEepAfterHex || fits_part(s, companion_path(s), true);
}

// A dump as long as the connected part's FLASH comes from such a part and
// holds its whole EEPROM. One with less was cut short at a line end, where
// the format shows no break, and would restore only part of the EEPROM while
// the command says "OK". `outcome` says what was therefore not done.
bool dump_eeprom_whole(AppState& s, const char* outcome)
{
    if (!eeprom_from_dump(s))
        return true;
    enter_start_directory(s);
    const long flash_end = hex_extent(s, kHexTmpFile).end;
    const long eeprom_end = hex_extent(s, companion_path(s)).end;
    if (flash_end != 2L * s.FlashWords || eeprom_end >= s.EepromBytes)
        return true;
    s.ErrorText = "Wrong input file!\nThe dump's EEPROM lines end at ";
    append_hex(s.ErrorText, static_cast<uint32_t>(eeprom_end), 4);
    s.ErrorText += ", short of the " + std::to_string(s.EepromBytes) +
                   " bytes of EEPROM a chip of its FLASH size has: the copy is cut short.\n" + outcome;
    return step_done(s, 1);
}

// One pass of the companion, with the current file switched to it for the
// pass; VerifyOnly says whether it is written or compared.
int run_companion(AppState& s)
{
    const std::string saved_path = s.CurrentFilePath;
    const std::string saved_name = s.CurrentFileName;
    s.CurrentFilePath = companion_path(s);
    // The run reads CurrentFileName to recognise a dump; the companion never is one.
    s.CurrentFileName = s.CurrentFilePath.substr(s.CurrentFilePath.find_last_of('/') + 1);
    s.EepromFile = true;
    const int result = program_file(s);
    s.CurrentFilePath = saved_path;
    s.CurrentFileName = saved_name;
    s.EepromFile = false;
    return result;
}

// The ".eep" companion of a FLASH file. Returns false after a failure that
// has been reported; `sound` tells whether the success sound is due.
bool write_eep_companion(AppState& s, bool& sound)
{
    sound = true;
    if (s.EepromFile)
        return true;
    s.VerifyOnly = false;
    {
        TextFile companion;
        if (!companion.open(companion_path(s), TextFile::Mode::Read))
            return true;
    }
    set_activity_line(s, " ");
    if (!s.ProgramEepAfterHex) {
        sound = false;
        return true;
    }
    return step_done(s, run_companion(s));
}

} // namespace

std::string eep_companion_path(const std::string& file_path)
{
    std::string path = file_path;
    if (path.size() >= 3)
        path.replace(path.size() - 3, 3, "eep");
    return path;
}

void cmd_read(AppState& s)
{
    start_command(s);
    if (!connected(s))
        return;
    set_activity_line(s, "reading.....     ");
    if (!step_done(s, dump_readback(s)))
        return;
    s.outcome.note(OutcomeKind::Ok);
    set_activity_line(s, "Readback.txt saved");
    default_sound(s);
    wait_ms(s, 1000);
    enable_activity_line(s, false);
    repaint(s);
    release_after_run(s);
}

void cmd_write(AppState& s)
{
    s.MainWindow = s.window.get();
    s.MainWindow->set_text(id::kActivityLine, "  ");
    repaint(s);
    const EepTmpRemoval eep_tmp(s);
    if (!file_ready(s))
        return;
    // The companion is written after the FLASH file: it is checked first too.
    if (!s.EepromFile && s.ProgramEepAfterHex && !file_readable_within_64k(s, companion_path(s)))
        return;
    enable_activity_line(s, true);
    repaint(s);
    if (!connected(s) || !step_done(s, require_answer(s)))
        return;
    if (!write_fits_part(s) || !dump_eeprom_whole(s, "Nothing was written.\n"))
        return;
    enable_current_file_box(s, true);
    s.VerifyOnly = false;
    if (erase_before_write(s) && !s.EepromFile) {
        chip_erase(s);
        if (!connected(s))
            return;
    }
    if (erase_before_write(s) && s.EepromFile) {
        if (!connected(s))
            return;
        erase_eeprom_data(s);
    }
    set_activity_line(s, "writing.....     ");
    if (!step_done(s, program_file(s)))
        return;
    if (s.PageMode && !s.VerifyOnly) {
        s.VerifyOnly = true;
        set_activity_line(s, "verifying.....");
        // Mismatches the user let pass are still a failed write: the box shows the last one.
        if (program_file(s) != 0 || s.VerifyMismatches != 0) {
            report_failure(s);
            return;
        }
    }
    bool sound = true;
    if (!write_eep_companion(s, sound))
        return;
    if (sound)
        default_sound(s);
    s.outcome.note(OutcomeKind::Ok);
    set_activity_line(s, "OK");
    wait_ms(s, 1000);
    enable_activity_line(s, false);
    enable_current_file_box(s, false);
    repaint(s);
    release_after_run(s);
    if (s.ExitAfterWrite)
        s.window->end(1);
}

void cmd_verify(AppState& s)
{
    s.MainWindow = s.window.get();
    s.MainWindow->set_text(id::kActivityLine, "  ");
    const EepTmpRemoval eep_tmp(s);
    if (!file_ready(s))
        return;
    enable_activity_line(s, true);
    repaint(s);
    if (!connected(s) || !dump_eeprom_whole(s, "Nothing was verified.\n"))
        return;
    // A chip in lock mode 3 would differ at every byte the file gives that
    // is not 0xFF and "match" at every 0xFF: nothing can be verified.
    std::optional<uint8_t> lock;
    if (locked_unreadable(s, lock)) {
        s.ErrorText = locked_chip_text(*lock, kUnreadable, "Nothing was verified.\n");
        report_failure(s, OutcomeKind::Locked);
        return;
    }
    enable_current_file_box(s, true);
    s.MainWindow->set_text(id::kActivityLine, "verifying.....");
    s.VerifyOnly = true;
    repaint(s);
    int result = program_file(s);
    // A dump is compared whole: its EEPROM too when the option asks for it.
    if (result == 0 && s.VerifyMismatches == 0 && eeprom_from_dump(s))
        result = run_companion(s);
    if (result == 1) {
        report_failure(s);
        return;
    }
    // Every mismatch was shown and let pass: the chip still differs, so no "OK".
    if (result == 2) {
        s.outcome.note(OutcomeKind::MismatchStopped);
    } else if (s.VerifyMismatches != 0) {
        s.outcome.note(OutcomeKind::MismatchesPassed);
        s.outcome.mismatches = s.VerifyMismatches;
    } else {
        s.outcome.note(OutcomeKind::Ok);
    }
    if (result == 0 && s.VerifyMismatches == 0) {
        set_activity_line(s, "OK");
        default_sound(s);
        wait_ms(s, 1000);
    } else {
        set_activity_line(s, " ");
    }
    enable_activity_line(s, false);
    enable_current_file_box(s, false);
    repaint(s);
    release_after_run(s);
}

void cmd_bulk_erase(AppState& s)
{
    s.MainWindow = s.window.get();
    s.MainWindow->set_text(id::kActivityLine, "  ");
    if (ask(s, "This Command Deletes Data Memory!", "Warning!", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    enable_activity_line(s, true);
    repaint(s);
    if (!connected(s))
        return;
    set_activity_line(s, "erasing.....     ");
    if (!step_done(s, erase_eeprom_data(s)))
        return;
    show_ok(s);
}

void cmd_toggle_eep_after_hex(AppState& s)
{
    s.ProgramEepAfterHex = !s.ProgramEepAfterHex;
    s.window->check_menu(id::kProgramEepAfterHex, s.ProgramEepAfterHex);
}

void command_line_mode(AppState& s, const std::string& argument)
{
    s.CurrentFilePath = argument.substr(0, 259);
    {
        TextFile settings;
        if (!settings.open(kSettingsFile, TextFile::Mode::Update)) {
            s.ErrorText = "Open Error 'tavrik.cfg'!";
            return;
        }
    }
    if (settings_store_command_line_path(s) != 0)
        return;
    if (adopt_current_file(s) != 0)
        return;
    flash_current_file_name(s);
    s.ExitAfterWrite = true;
    cmd_write(s);
}

} // namespace tavrik
