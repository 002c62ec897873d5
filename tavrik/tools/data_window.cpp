// The Data Window command and the procedure of the EEPROM data window: the
// listing read from the chip, edited in place and written back.
#include <cstdio>

#include "avr/instructions.h"
#include "base/hex_digits.h"
#include "dialog/edit_lines.h"
#include "runs/confirmed_write.h"
#include "runs/readback.h"
#include "tavrik/app/commands.h"
#include "tavrik/resources/tool_dialogs.h"
#include "tavrik/tools/eeprom_listing.h"
#include "tavrik/tools/tool_dialog_procedure.h"
#include "tavrik/tools/tool_commands.h"

namespace tavrik {

namespace {

// What a dialog gets from its close box and from Esc.
constexpr int kWindowClosed = 2;


using namespace data_id;

class DataWindowProcedure : ToolDialogProcedure {
public:
    DataWindowProcedure(AppState& s, DialogModel& d) : ToolDialogProcedure(s, d, kStatus) {}

    void open()
    {
        d_.set_text(kListing, " ");
        status("reading....");
        d_.control(kListing).fixed_font = true;
        list_eeprom();
    }

    void command(int id)
    {
        switch (id) {
        case kListing: guard_listing_edit(d_, kListing, s_.EepromText); return;
        case kReadData: read_data(); return;
        case kWriteData: write_data(); return;
        // The window's close box (and Esc) is Exit too.
        case kExit:
        case kWindowClosed: d_.end(1); return;
        default: return;
        }
    }

private:
    // The connection made by the command that opened the window still holds.
    void read_data()
    {
        d_.set_text(kListing, " ");
        paint();
        list_eeprom();
    }

    // The listing read from the chip; a chip that did not answer is said
    // over it, since its bytes are what a line without a chip gives. A
    // page-mode part in lock mode 3 gives 0xFF for every byte: it is not
    // listed at all.
    void list_eeprom()
    {
        status("reading....");
        std::optional<uint8_t> lock;
        if (locked_unreadable(s_, lock)) {
            s_.EepromText.clear();
            stop(locked_chip_text(*lock, kUnreadable, "Nothing is listed.\n"));
            return;
        }
        format_eeprom_text(s_);
        d_.set_text(kListing, s_.EepromText);
        if (!reads_echoed(s_)) {
            stop(unechoed_read_text(s_));
            return;
        }
        s_.outcome.note(OutcomeKind::Ok);
        status(" ");
    }

    // Each action notes what it came to in s.outcome: a listing or all
    // bytes written, or the failure said here.
    void stop(const std::string& text)
    {
        s_.outcome.note(OutcomeKind::Failed);
        s_.platform->ui->message_box(text, "", MsgButtons::Ok, nullptr);
        status(" ");
    }

    // Line i goes to EEPROM address i; a blank last line (the empty one
    // after the final line break) is not written, but a last line that
    // holds data is: without its line break it is still the last byte. A listing with a line deleted
    // or two lines joined is refused before any byte is written: every later
    // byte would go one address off. A byte that already reads right is not
    // written again.
    void write_data()
    {
        status("writing....");
        const std::string listing = d_.text(kListing);
        if (const std::string moved = moved_line_refusal(listing, s_.EepromText.size() / kListingLineLength);
            !moved.empty()) {
            stop(moved);
            return;
        }
        const std::size_t lines = data_line_count(listing);
        for (std::size_t i = 0; i < lines; ++i) {
            const std::string line = edit_line(listing, i);
            char where[64];
            std::snprintf(where, sizeof where, "Line %u (address %04X) is not written: ",
                          static_cast<unsigned>(i + 1), static_cast<unsigned>(i));
            if (static_cast<int64_t>(i) >= s_.EepromBytes) {
                stop(std::string(where) + "the EEPROM ends before it!");
                return;
            }
            const int value = line.size() >= 8 ? hex_pair_value(line[6], line[7]) : -1;
            if (value < 0) {
                stop(std::string(where) + "columns 7-8 hold no hex byte!");
                return;
            }
            const auto address = static_cast<int32_t>(i);
            const auto byte = static_cast<uint8_t>(value);
            const uint8_t found = read_eeprom(s_, address);
            if (!reads_echoed(s_)) {
                stop(unechoed_read_text(s_));
                return;
            }
            if (found == byte)
                continue;
            // The written byte is waited for as every EEPROM writer waits: a
            // single read-back after 10 ms would call the slower parts' good
            // writes failed and lose the next write to a busy chip.
            if (!write_eeprom_confirmed(s_, address, byte).confirmed) {
                stop(reads_echoed(s_) ? "Write Error!" : unechoed_read_text(s_));
                return;
            }
        }
        s_.outcome.note(OutcomeKind::Ok);
        status(" ");
    }
};

} // namespace

void cmd_data_window(AppState& s)
{
    start_command(s);
    if (!connected(s))
        return;
    set_activity_line(s, "  ");
    enable_activity_line(s, false);
    repaint(s);
    run_tool_dialog<DataWindowProcedure>(s, data_window_resource());
}

} // namespace tavrik
