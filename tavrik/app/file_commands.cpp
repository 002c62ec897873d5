#include <cstdio>
#include <filesystem>
#include <memory>

#include "avr/connection.h"
#include "avr/device_list.h"
#include "avr/held_connection.h"
#include "base/hex_digits.h"
#include "avr/instructions.h"
#include "runs/failure_texts.h"
#include "runs/hex_tmp.h"
#include "imagefile/hex_checks.h"
#include "imagefile/memory_writer.h"
#include "imagefile/readback_copy.h"
#include "runs/readback.h"
#include "runs/runs.h"
#include "runs/stop_texts.h"
#include "platform/text_file.h"
#include "portio/isp_adapter.h"
#include "portio/link.h"
#include "tavrik/app/command_files.h"
#include "tavrik/app/commands.h"
#include "tavrik/app/file_fuses.h"
#include "tavrik/app/settings_file.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"

namespace tavrik {

namespace {

// After Read, Write and Verify: the target runs again where the backend
// can hold the lines (9x family, COM ports). A connection held for several
// commands is released once, after the last.
void release_after_run(AppState& s)
{
    if (isp_adapter(s).holds_released_lines(s) && !connection_held(s))
        release_target(s);
}

bool erase_before_write(const AppState& s) { return s.MainWindow->checked(id::kEraseBeforeWrite); }

// With the EEPROM option a dump brings its own EEPROM: its EEPROM section
// takes the place of the .eep companion. Without the option its FLASH alone
// is used.
bool eeprom_from_dump(const AppState& s, const CommandFiles& files)
{
    return s.ProgramEepAfterHex && !s.EepromFile && files.dump;
}

const HexImage& companion_of(const AppState& s, const CommandFiles& files)
{
    return eeprom_from_dump(s, files) ? files.dump_image.eeprom : files.companion;
}

// The files of the command: those a front end read for it beforehand, else
// read now. Either way each is read once.
std::shared_ptr<const CommandFiles> take_files(AppState& s, bool with_companion)
{
    std::shared_ptr<const CommandFiles> given = std::move(s.GivenFiles);
    s.GivenFiles.reset();
    if (given && given->path == s.CurrentFilePath)
        return given;
    return std::make_shared<const CommandFiles>(read_command_files(s, with_companion));
}

// A check's refusal text as a step: empty goes on.
bool passes(AppState& s, const std::string& refusal)
{
    if (refusal.empty())
        return true;
    s.ErrorText = refusal;
    return step_done(s, 1);
}

// A file that addresses memory beyond 64 KB is refused with the record named;
// one at which a run would break off in a format error is refused with the
// run's text, before the chip is erased and the records before it written;
// one with data records after the end record the run stops at (files joined
// with cat) is refused naming that record, since they would be left out.
bool file_readable_within_64k(AppState& s, const HexImage& image)
{
    return passes(s, first_64k_text(image)) && passes(s, unread_records_text(image));
}

// The same for the FLASH file, except that a file with address records
// beyond the first 64 KB is judged by the size of the part it is for: now
// the part expected (found at the last connection, or chosen in the device
// box), and again the connected one before anything is written
// (file_takes_addressing). With no part expected, the first 64 KB are all a
// file may address, as on every part until a bigger one is known.
bool flash_file_readable(AppState& s, const HexImage& image)
{
    if (s.EepromFile || first_64k_text(image).empty())
        return file_readable_within_64k(s, image);
    const Addressing addressing = addressing_for(expected_flash_bytes(s).value_or(0));
    return passes(s, first_64k_text(image, addressing)) && passes(s, unread_records_text(image, addressing));
}

// The checks of file_ready for a FLASH file with address records beyond the
// first 64 KB, by the connected part's addressing: a part of 64 KB or less
// refuses the file naming the first such record, a larger one reads it
// through its address records.
bool file_takes_addressing(AppState& s, const CommandFiles& files)
{
    if (files.dump || s.EepromFile || first_64k_text(files.file).empty())
        return true;
    const Addressing addressing = addressing_for(2L * s.FlashWords);
    return passes(s, first_64k_text(files.file, addressing)) &&
           passes(s, unread_records_text(files.file, addressing)) &&
           passes(s, second_value_text(files.file, addressing));
}

bool file_selected(AppState& s)
{
    if (s.FileSelected)
        return true;
    refuse(s, "No File selected!", "ERROR!");
    return false;
}

// Steps shared by Write and Verify before any device access: a file that is
// not a dump must pass the HEX pre-check (or the user goes on regardless),
// stay within the first 64 KB and read through by the run's rules; a dump
// must make hex.tmp, and its EEPROM section must read when the EEPROM is to
// follow. False ends the command.
bool file_ready(AppState& s, const CommandFiles& files)
{
    if (files.dump) {
        // hex.tmp is made once before the chip is touched, so that a dump
        // that cannot become hex.tmp (a bad dump, a full disk) is reported
        // before an erase.
        if (!step_done(s, write_hex_tmp(s, files.dump_image)))
            return false;
        if (!eeprom_from_dump(s, files) || files.dump_image.eeprom_error.empty())
            return true;
        // The refused dump leaves no part of itself behind.
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(s.StartDirectory) / kHexTmpFile, ignored);
        return passes(s, files.dump_image.eeprom_error);
    }
    // Other formats than Intel HEX were checked whole when they were read.
    if (files.file.format != FileFormat::IntelHex && !passes(s, files.file.refusal))
        return false;
    if (const std::string precheck = files.file.format == FileFormat::IntelHex ? precheck_text(files.file) : "";
        !precheck.empty()) {
        s.ErrorText = precheck;
        if (ask(s, "Checksum wrong, continue!", "Warning!", MsgButtons::OkCancelDamaged) == MsgAnswer::Cancel)
            return false;
    }
    if (const std::string cut = cut_short_text(files.file);
        !cut.empty() && ask(s, cut, "Warning!", MsgButtons::OkCancelDamaged) == MsgAnswer::Cancel)
        return false;
    if (!flash_file_readable(s, files.file))
        return false;
    // FLASH cannot take a second value without an erase: a FLASH file that
    // gives a byte two values would fail after the erase. An EEPROM byte
    // takes the last value written, as it always has.
    return s.EepromFile || passes(s, second_value_text(files.file));
}

// The connected part must hold every byte the write would program: the run
// would meet the first byte beyond its memory only after the erase and the
// bytes before it, leaving the chip erased and partly written. Such a file is
// refused with the run's own "Out of memory" text before anything is written.
bool fits_part(AppState& s, const HexImage& image, bool eeprom)
{
    const long size = eeprom ? s.EepromBytes : 2L * s.FlashWords;
    const Addressing addressing = eeprom ? Addressing::First64K : addressing_for(size);
    const ByteBeyond beyond = first_beyond(image, size, addressing);
    const long first = beyond.address;
    if (first < 0)
        return true;
    set_out_of_memory(s, static_cast<uint32_t>(eeprom ? first : first / 2));
    // The run's text names only the address; this one comes before anything
    // was done, which the user should know.
    s.ErrorText += "\nThe file holds data beyond the " + std::string(eeprom ? "EEPROM" : "FLASH") +
                   " of this chip (" + std::to_string(size) + " bytes): nothing was written.\n";
    // Where address records place the data, the address alone does not find
    // the record in the file.
    if (addressing == Addressing::Linear32)
        s.ErrorText += "The first such byte is in record " + std::to_string(beyond.record->number) + ", " +
                       record_head_text(*beyond.record) + "\n";
    return step_done(s, 1);
}

// An ELF file names the part it was built for in its .signature section:
// on another chip it is refused before anything is done. `outcome` says so.
bool signature_fits(AppState& s, const CommandFiles& files, const char* outcome)
{
    const std::vector<uint8_t>& sig = files.signature;
    if (sig.size() < 3 || (sig[2] == s.VendorCode && sig[1] == s.PartFamily && sig[0] == s.PartNumber))
        return true;
    char text[160];
    std::snprintf(text, sizeof text,
                  "The ELF file is built for the signature %02X %02X %02X, the chip answers %02X %02X %02X.\n",
                  sig[2], sig[1], sig[0], s.VendorCode, s.PartFamily, s.PartNumber);
    s.ErrorText = std::string(text) + outcome;
    return step_done(s, 1);
}

// The file and, when it is to follow, its companion.
bool write_fits_part(AppState& s, const CommandFiles& files)
{
    if (!signature_fits(s, files, "Nothing was written.\n"))
        return false;
    if (files.dump)
        enter_start_directory(s);
    if (!fits_part(s, files.main(), s.EepromFile))
        return false;
    return s.EepromFile || !s.ProgramEepAfterHex || fits_part(s, companion_of(s, files), true);
}

// A dump as long as the connected part's FLASH comes from such a part and
// holds its whole EEPROM. One with less was cut short at a line end, where
// the format shows no break, and would restore only part of the EEPROM while
// the command says "OK". `outcome` says what was therefore not done.
bool dump_eeprom_whole(AppState& s, const CommandFiles& files, const char* outcome)
{
    if (!eeprom_from_dump(s, files))
        return true;
    enter_start_directory(s);
    const long flash_end = hex_extent(files.dump_image.flash).end;
    const long eeprom_end = hex_extent(files.dump_image.eeprom).end;
    if (flash_end != 2L * s.FlashWords || eeprom_end >= s.EepromBytes)
        return true;
    s.ErrorText = "Wrong input file!\nThe dump's EEPROM lines end at ";
    append_hex(s.ErrorText, static_cast<uint32_t>(eeprom_end), 4);
    s.ErrorText += ", short of the " + std::to_string(s.EepromBytes) +
                   " bytes of EEPROM a chip of its FLASH size has: the copy is cut short.\n" + outcome;
    return step_done(s, 1);
}

// One pass of the current file: of a dump through hex.tmp, made afresh.
int file_pass(AppState& s, const CommandFiles& files)
{
    return files.dump ? program_dump(s, files.dump_image) : program_image(s, files.file);
}

// One EEPROM pass of the companion; VerifyOnly says whether it is written
// or compared.
int run_companion(AppState& s, const CommandFiles& files)
{
    const HexImage& companion = companion_of(s, files);
    s.EepromFile = true;
    const int result = program_image(s, companion);
    s.EepromFile = false;
    return result;
}

// The ".eep" companion of a FLASH file. Returns false after a failure that
// has been reported; `sound` tells whether the success sound is due.
bool write_eep_companion(AppState& s, const CommandFiles& files, bool& sound)
{
    sound = true;
    if (s.EepromFile)
        return true;
    s.VerifyOnly = false;
    if (!companion_of(s, files).opened)
        return true;
    set_activity_line(s, " ");
    if (!s.ProgramEepAfterHex) {
        sound = false;
        return true;
    }
    // A companion without data (avr-objcopy's lone end record for a program
    // without EEPROM data) leaves the EEPROM alone: its pass would erase
    // every byte, also those that EESAVE kept through the chip erase.
    if (!files.dump && hex_extent(files.companion).bytes == 0) {
        set_activity_line(s, "no EEPROM data");
        wait_ms(s, 1000);
        return true;
    }
    const int written = run_companion(s, files);
    if (written == kRunStopped) {
        report_stop(s, stopped_write_text(s, erase_before_write(s)));
        return false;
    }
    return step_done(s, written);
}

// After a verify that went on past every mismatch: how many bytes differ and
// where the first and the last one are, in the window (tavrik-cli says it in
// its summary).
void show_mismatch_summary(AppState& s)
{
    if (s.reporter != &s.window_reporter)
        return;
    const int n = s.VerifyMismatches;
    std::string text = std::to_string(n) + (n == 1 ? " byte differs" : " bytes differ") +
                       " between the chip's FLASH and the file: ";
    if (n == 1)
        text += "at byte " + byte_address_text(s.FirstMismatchByte) + ".";
    else
        text += "the first at byte " + byte_address_text(s.FirstMismatchByte) + ", the last at byte " +
                byte_address_text(s.LastMismatchByte) + ".";
    s.platform->ui->message_box(text, "Verify", MsgButtons::Ok, s.MainWindow);
}

} // namespace

std::string eep_companion_path(const std::string& file_path)
{
    // The extension after the last dot of the name gives way to "eep"
    // (x.hex, x.srec and x.bin all name x.eep).
    std::string path = file_path;
    const std::size_t dot = path.rfind('.');
    const std::size_t sep = path.find_last_of("/\\");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep) && path.size() - dot > 1)
        return path.replace(dot + 1, std::string::npos, "eep");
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
    const int read = dump_readback(s);
    if (read == kRunStopped) {
        report_stop(s, s.ErrorText);
        return;
    }
    if (!step_done(s, read))
        return;
    s.outcome.note(OutcomeKind::Ok);
    set_activity_line(s, "Readback.txt saved");
    default_sound(s);
    hold_result(s);
    enable_activity_line(s, false);
    repaint(s);
    release_after_run(s);
}

void cmd_write(AppState& s)
{
    s.MainWindow = s.window.get();
    s.MainWindow->set_text(id::kActivityLine, "  ");
    repaint(s);
    if (!file_selected(s))
        return;
    const std::shared_ptr<const CommandFiles> files = take_files(s, true);
    if (!file_ready(s, *files))
        return;
    // The companion is written after the FLASH file: it is checked first too.
    if (!s.EepromFile && s.ProgramEepAfterHex && !file_readable_within_64k(s, companion_of(s, *files)))
        return;
    enable_activity_line(s, true);
    repaint(s);
    if (!connected(s) || !step_done(s, require_answer(s)))
        return;
    if (!file_takes_addressing(s, *files) || !write_fits_part(s, *files) ||
        !dump_eeprom_whole(s, *files, "Nothing was written.\n"))
        return;
    if (s.DryRun) {
        s.DryRunFuses.reset();
        if (writes_file_fuses(s, *files)) {
            auto plan = std::make_shared<FileFusePlan>();
            if (!plan_file_fuses(s, *files, *plan, erase_before_write(s) && !s.EepromFile)) {
                report_failure(s);
                return;
            }
            s.DryRunFuses = std::move(plan);
        }
        s.outcome.note(OutcomeKind::Ok);
        release_after_run(s);
        return;
    }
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
        erase_eeprom_data(s, files->dump ? std::vector<bool>{} : eeprom_bytes_given(s, files->file));
    }
    set_activity_line(s, "writing.....     ");
    const int written = file_pass(s, *files);
    if (written == kRunStopped) {
        report_stop(s, stopped_write_text(s, erase_before_write(s)));
        return;
    }
    if (!step_done(s, written))
        return;
    if (s.PageMode && !s.VerifyOnly) {
        s.VerifyOnly = true;
        set_activity_line(s, "verifying.....");
        const int verified = file_pass(s, *files);
        if (verified == kRunStopped) {
            report_stop(s, stopped_write_text(s, erase_before_write(s)));
            return;
        }
        // Mismatches the user let pass are still a failed write: the box shows the last one.
        if (verified != 0 || s.VerifyMismatches != 0) {
            report_failure(s);
            return;
        }
    }
    bool sound = true;
    if (!write_eep_companion(s, *files, sound))
        return;
    if (!write_file_fuses(s, *files)) {
        report_failure(s);
        return;
    }
    if (sound)
        default_sound(s);
    s.outcome.note(OutcomeKind::Ok);
    set_activity_line(s, "OK");
    hold_result(s);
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
    if (!file_selected(s))
        return;
    const std::shared_ptr<const CommandFiles> files = take_files(s, false);
    if (!file_ready(s, *files))
        return;
    enable_activity_line(s, true);
    repaint(s);
    if (!connected(s) || !file_takes_addressing(s, *files) ||
        !dump_eeprom_whole(s, *files, "Nothing was verified.\n") ||
        !signature_fits(s, *files, "Nothing was verified.\n"))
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
    int result = file_pass(s, *files);
    // A dump is compared whole: its EEPROM too when the option asks for it.
    if (result == 0 && s.VerifyMismatches == 0 && eeprom_from_dump(s, *files))
        result = run_companion(s, *files);
    if (result == kRunStopped) {
        report_stop(s, stopped_verify_text(s));
        return;
    }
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
        hold_result(s);
    } else {
        set_activity_line(s, " ");
        if (result == 0)
            show_mismatch_summary(s);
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
    // A chip in lock mode 3 echoes every read: its EEPROM would seem erased
    // while nothing was written.
    std::optional<uint8_t> lock;
    if (locked_unreadable(s, lock)) {
        s.ErrorText = locked_chip_text(*lock, kUnreadable, "The EEPROM was not erased.\n");
        report_failure(s, OutcomeKind::Locked);
        return;
    }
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

void cmd_toggle_fuses_from_file(AppState& s)
{
    s.ProgramFusesFromFile = !s.ProgramFusesFromFile;
    s.window->check_menu(id::kProgramFusesFromFile, s.ProgramFusesFromFile);
}

void cmd_save_readback_as(AppState& s)
{
    s.MainWindow = s.window.get();
    OpenFileRequest request;
    request.filter_label = "Intel HEX, S-records, binary";
    request.filter_pattern = "*.hex;*.srec;*.s19;*.s28;*.s37;*.mot;*.bin";
    request.title = "Save read-back as";
    request.initial_dir = s.StartDirectory;
    request.save = true;
    const auto chosen = s.platform->ui->open_file(request);
    if (!chosen || chosen->empty())
        return;
    std::string error;
    if (!output_format_of(*chosen))
        error = "Save read-back as: the name must end in .hex, .srec, .s19, .s28, .s37, .mot or .bin.\n";
    else
        error = write_readback_copy((std::filesystem::path(s.StartDirectory) / kReadbackFile).string(), *chosen);
    if (!error.empty())
        refuse(s, error, "Error");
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
