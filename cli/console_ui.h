// The dialog layer's services and the core's reporter answered on a
// console: every message box is printed on standard error as one block
// "CAPTION: TEXT" (a caption that ends in a colon, such as "Info:", is not
// given a second one), OK/Cancel questions are answered OK with --yes and
// Cancel otherwise (the questions on a damaged file only with --accept-damaged), the activity line is shown as progress. What the command
// came to is the program's outcome (command_outcome.h), not what was shown.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli/activity_progress.h"
#include "dialog/ui.h"
#include "report/reporter.h"
#include "tavrik/app/app_state.h"

namespace tavrik::cli {

class ConsoleUi : public UiServices, public Reporter {
public:
    ConsoleUi(std::ostream& err, bool terminal, bool answer_yes,
              Verbosity verbosity = Verbosity::Normal)
        : err_(err), progress_(err, terminal, verbosity), yes_(answer_yes)
    {
    }
    // The questions whether to go on with a damaged file are answered OK
    // (--accept-damaged); --yes leaves them Cancel.
    void accept_damaged(bool on) { accept_damaged_ = on; }
    // --progress=json: the passes' progress as one JSON object a line.
    void set_progress_format(ProgressFormat format) { progress_.set_format(format); }

    MsgAnswer message_box(const std::string& text, const std::string& caption, MsgButtons buttons,
                          const DialogModel* owner) override;
    void beep() override {}
    std::optional<std::string> open_file(const OpenFileRequest& request) override;
    // A batch run starts no viewer.
    bool shell_open(const std::string&) override { return false; }
    void repaint(const DialogModel& dialog) override;
    // A tool dialog runs the script given for it (once) and is then closed.
    int run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                   const DialogModel* owner) override;

    // The core's reports. The activity and the device id are kept in the
    // main window's model too, where the program's own steps read and
    // repaint them.
    void activity(const std::string& text) override;
    void progress(const std::string& text, int32_t address) override;
    void device_id(const std::string& text) override;
    void connecting() override;
    void note(const std::string& text) override;
    bool ask(const std::string& text, const std::string& caption) override;
    void end_program() override;
    bool program_ending() const override;

    // What the next tool dialog does once it has opened: `press` clicks a
    // control (an auto check box toggles itself first).
    using DialogScript =
        std::function<void(DialogModel& dialog, const std::function<void(int id)>& press)>;
    void script_dialog(DialogScript script) { dialog_script_ = std::move(script); }

    // The state whose memory sizes turn progress addresses into shares, and
    // whose main window the core's reports are kept in.
    void watch_state(const AppState* s) { state_ = s; }
    // Where the files of the next write or verify end (FLASH words, EEPROM
    // bytes; 0: at the end of the memory), for the share of their passes.
    void set_file_ends(int flash_words, int eeprom_bytes)
    {
        flash_file_words_ = flash_words;
        eeprom_file_bytes_ = eeprom_bytes;
    }
    // The path the next open-file dialog answers with (once).
    void choose_file(std::string path) { file_ = std::move(path); }
    // Whether the command reads the chip into a dump, whose second pass is
    // its EEPROM.
    void set_command_reads(bool on) { command_reads_ = on; }
    // Ends the progress of a run and a bar drawn in place.
    void finish() { progress_.finish(); }
    // Called when a connection has ended (its activity gave way to another
    // text or a box), with the state it left.
    void on_connection_end(std::function<void()> hook) { connection_end_ = std::move(hook); }
    // A connection made outside a command has ended.
    void connection_done() { connection_ended(); }
    // While set, the activity line is not shown (a connection tavrik-cli
    // makes of its own before the command).
    void set_silent(bool on) { silent_ = on; }

protected:
    void show_error(const std::string& text, const std::string& caption) override;

private:
    std::ostream& err_;
    ActivityProgress progress_;
    bool yes_;
    bool accept_damaged_ = false;
    void connection_ended();
    void reported_activity(const std::string& text, std::optional<int> address);
    void show_activity_line(const std::string& raw, std::optional<int> address = std::nullopt);
    DialogModel* main_window() const;

    // "Verify failed at Adr: ..." questions shown before the others are
    // only counted.
    static constexpr const char* kMismatchStart = "Verify failed";
    static constexpr int kShownMismatches = 10;
    long mismatches_asked_ = 0;

    bool silent_ = false;
    std::set<std::string> notes_;  // the notes said in this run
    bool command_reads_ = false;
    bool connecting_ = false;
    std::string connecting_text_;  // the activity line while connecting
    std::string shown_text_;       // the activity line as last shown
    std::function<void()> connection_end_;
    const AppState* state_ = nullptr;
    int flash_file_words_ = 0;
    int eeprom_file_bytes_ = 0;
    std::optional<std::string> file_;
    DialogScript dialog_script_;
};

} // namespace tavrik::cli
