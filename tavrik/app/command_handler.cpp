#include "tavrik/app/access_time_setting.h"
#include "tavrik/app/commands.h"
#include "tavrik/app/start_folder.h"
#include "tavrik/app/tavrik_app.h"
#include "tavrik/resources/main_window.h"
#include "tavrik/tools/tool_commands.h"

namespace tavrik {

namespace {

void dispatch(AppState& s, int command)
{
    switch (command) {
    case id::kCheck: cmd_check(s); return;
    case id::kAutodetection: cmd_autodetection(s); return;
    case id::kResetRun: cmd_reset_run(s); return;
    case id::kEraseAll: cmd_erase_all(s); return;
    case id::kReadSignature: cmd_read_signature(s); return;
    case id::kRead: cmd_read(s); return;
    case id::kWrite: cmd_write(s); return;
    case id::kVerify: cmd_verify(s); return;
    case id::kBulkEraseData: cmd_bulk_erase(s); return;
    case id::kProgramEepAfterHex: cmd_toggle_eep_after_hex(s); return;
    case id::kProgramFusesFromFile: cmd_toggle_fuses_from_file(s); return;
    case id::kSaveReadbackAs: cmd_save_readback_as(s); return;
    case id::kFileOpen: cmd_file_open(s); return;
    case id::kHelpTopics: cmd_help_topics(s); return;
    case id::kNewVersion: cmd_new_version(s); return;
    case id::kAbout: cmd_about(s); return;
    case id::kFuseBits: cmd_fuse_bits(s); return;
    case id::kDataWindow: cmd_data_window(s); return;
    case id::kSpeedRescueClock: cmd_toggle_rescue_clock(s); return;
    case id::kSpeedFast: cmd_choose_fast(s); return;
    case id::kFuses: cmd_fuses(s); return;
    case id::kFileExit:
    case id::kCancel: cmd_exit(s); return;
    default: break;
    }
    for (const auto& p : kPortItems) {
        if (p.id == command) {
            if (p.base != 0)
                cmd_choose_parallel_port(s, command);
            else
                cmd_choose_com_port(s, command);
            return;
        }
    }
    for (int level = 0; level < 4; ++level) {
        if (kSpeedItems[level] == command) {
            cmd_choose_speed(s, level);
            return;
        }
    }
    // Every other id does nothing.
}

} // namespace

void on_command(AppState& s, int command)
{
    if (s.CommandRunning || main_window_ended(s)) {
        if (!s.CommandRunning)
            s.outcome = {};  // a command not run has not succeeded
        // The Autodetection box has toggled itself before its click arrives;
        // a click that is not taken puts it back, so that the box, the
        // detection and the device box keep agreeing.
        if (s.CommandRunning && command == id::kAutodetection && s.window)
            s.window->set_checked(command, !s.window->checked(command));
        return;
    }
    s.outcome = {};
    FolderLock folder;
    if (writes_start_folder(command) && !hold_start_folder(s, s.StartDirectory, folder)) {
        s.outcome.note(OutcomeKind::Failed);
        return;
    }
    s.CommandRunning = true;
    // An error the core reported (a port that cannot be driven, a device
    // list that cannot be read, a size capped) is the command's failure.
    const int errors = s.reporter ? s.reporter->errors_reported() : 0;
    dispatch(s, command);
    // Only while the start folder is held: else at the end of the program.
    if (writes_start_folder(command))
        settings_store_access_time(s);
    if (s.reporter && s.reporter->errors_reported() != errors)
        s.outcome.note(OutcomeKind::Failed);
    s.CommandRunning = false;
}

} // namespace tavrik
