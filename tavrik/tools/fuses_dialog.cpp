// Memory > Fuses... and the procedure of its dialog: the fuse and lock bits
// of the part in the socket as check boxes, fields and hex boxes that follow
// one another, read three times and written through the fuse guard of
// runs/fuse_access, its refusals asked as questions.
#include <array>
#include <optional>

#include "avr/connection.h"
#include "base/hex_digits.h"
#include "fuses/fuse_fields.h"
#include "runs/fuse_access.h"
#include "tavrik/app/commands.h"
#include "tavrik/resources/ids.h"
#include "tavrik/tools/fuses_dialog_resource.h"
#include "tavrik/tools/tool_commands.h"
#include "tavrik/tools/tool_dialog_procedure.h"

namespace tavrik {

namespace {

using namespace fuses_id;

std::string hex_text(uint8_t value)
{
    std::string text;
    append_hex(text, value, 2);
    return text;
}

// Turns a problem text that begins in lower case into the start of a sentence for a message box.
// Only an ASCII a to z is changed; an empty text comes back as it is.
std::string capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Keeps two sets of bytes: read_, what the chip last gave, and shown_, what the controls stand
// for. An edit changes shown_ first and the other controls are then redrawn from it; write()
// compares the two to find what to send. The fuse sense is inverted throughout: a ticked box is a
// 0 bit.
class FusesProcedure : ToolDialogProcedure {
public:
    // Only a reference to the part is kept, so it must outlive the procedure. Fields and cells
    // come from the same calls the dialog's layout uses, so field number i here is list i on the
    // screen.
    FusesProcedure(AppState& s, DialogModel& d, const fuses::PartFuses& part)
        : ToolDialogProcedure(s, d, kStatus), part_(part), fields_(fuses::fuse_fields(part)),
          cells_(dialog_cells(part))
    {
    }

    void open()
    {
        // The lists need their items before read() selects one in them. Editing stays off until a
        // read succeeds, so nothing can be edited on top of the 0xFF start values.
        fill_field_lists();
        enable_editing(false);
        read();
    }

    void command(int id)
    {
        if (id == kRead)
            read();
        else if (id == kWrite)
            write();
        else if (id == kClose)
            d_.end(1);
        else
            edited(id);
    }

private:
    // A tick, a field chosen or a byte typed: the other controls follow.
    void edited(int id)
    {
        // Finds the control by comparing the id with those of each cell's hex box and bits, then
        // with the field lists; an id that matches none does nothing.
        for (FuseCell cell : cells_) {
            const auto c = static_cast<unsigned>(cell);
            if (id == hex_box(c)) {
                const std::string& text = d_.text(id);
                // A box holding one digit, or a character that is not hex, leaves shown_ at its
                // last whole byte. Once the byte is whole, only show() runs and not show_all(), so
                // the text being typed is not replaced under the user.
                const int value = text.size() == 2 ? hex_pair_value(text[0], text[1]) : -1;
                if (value >= 0) {
                    shown_[c] = static_cast<uint8_t>(value);
                    show(cell);
                }
                return;
            }
            for (const CellBit& b : cell_bit_list(part_, cell)) {
                if (id != bit_box(c, b.bit))
                    continue;
                const auto mask = static_cast<uint8_t>(1u << b.bit);
                // Ticking clears the bit, unticking sets it. With 0xFF shown, ticking bit 5 (mask
                // 0x20) gives 0xDF, and unticking it gives 0xFF again.
                shown_[c] = d_.checked(id) ? static_cast<uint8_t>(shown_[c] & ~mask)
                                           : static_cast<uint8_t>(shown_[c] | mask);
                show_all();
                return;
            }
        }
        for (unsigned i = 0; i < fields_.size(); ++i) {
            const int sel = d_.combo_cur_sel(field_list(i));
            if (id != field_list(i) || sel < 0)
                continue;
            const fuses::FuseField& f = fields_[i];
            // Replaces the field's bits and keeps the rest of the byte. For a field with mask 0x30
            // and shift 4, choosing entry 1 in 0xFF gives 0xCF | 0x10 = 0xDF.
            shown_[f.byte] = static_cast<uint8_t>((shown_[f.byte] & ~f.mask()) |
                                                  ((static_cast<unsigned>(sel) << f.shift) & f.mask()));
            show_all();
            return;
        }
    }

    void fill_field_lists()
    {
        for (unsigned i = 0; i < fields_.size(); ++i) {
            std::vector<std::string> items;
            // One entry per value in rising order, 4 for a field two bits wide, so an entry's
            // position is the field's value. edited() and show() both rely on that and would pick
            // wrong values if entries were sorted or left out.
            for (unsigned v = 0; v < (1u << fields_[i].width); ++v)
                items.push_back(fuses::field_value_line(part_, fields_[i], v));
            d_.control(field_list(i)).items = items;
        }
    }

    // The controls of every cell from the bytes shown.
    void show_all()
    {
        for (FuseCell cell : cells_) {
            d_.set_text(hex_box(static_cast<unsigned>(cell)), hex_text(shown_[static_cast<unsigned>(cell)]));
            show(cell);
        }
        paint();
    }

    // The check boxes and field lists of a cell (its hex box aside, which
    // may be the one being typed into).
    void show(FuseCell cell)
    {
        const auto c = static_cast<unsigned>(cell);
        for (const CellBit& b : cell_bit_list(part_, cell))
            d_.set_checked(bit_box(c, b.bit), (shown_[c] & (1u << b.bit)) == 0);
        for (unsigned i = 0; i < fields_.size(); ++i)
            if (fields_[i].byte == c)
                d_.combo_set_cur_sel(field_list(i), static_cast<int>(fields_[i].value(shown_[c])));
    }

    void enable_editing(bool on)
    {
        for (FuseCell cell : cells_) {
            const auto c = static_cast<unsigned>(cell);
            d_.enable(hex_box(c), on);
            for (const CellBit& b : cell_bit_list(part_, cell))
                d_.enable(bit_box(c, b.bit), on);
        }
        for (unsigned i = 0; i < fields_.size(); ++i)
            d_.enable(field_list(i), on);
        // Write stays off after reads have disagreed, even when a later Read succeeds and turns
        // the other controls on again.
        d_.enable(kWrite, on && !untrusted_);
    }

    void box(const std::string& text, const char* caption) { s_.platform->ui->message_box(text, caption, MsgButtons::Ok, &d_); }

    void fail(const std::string& text, OutcomeKind kind = OutcomeKind::Failed)
    {
        s_.outcome.note(kind);
        status(" ");
        box(text, "Error");
    }

    // A new connection to the same part. False when it failed (the user has
    // been told).
    bool connect()
    {
        status("connecting....");
        const int result = connect_target(s_);
        if (result == 1 || require_answer(s_) != 0) {
            fail(s_.ErrorText, failure_kind(result));
            return false;
        }
        const std::string device = s_.CurrentDevice ? s_.CurrentDevice->name : std::string();
        // The chip may have been changed while the dialog was open. Comparing addresses is enough,
        // since part_ came from the same lookup, and a chip without an entry gives null, which
        // differs too.
        if (fuses::find_part_fuses(device) != &part_) {
            fail("The chip in the socket is now " + (device.empty() ? std::string("unknown") : device) +
                 ", not the " + std::string(part_.part) +
                 " whose fuses this dialog shows: nothing was read or written.\n"
                 "Close the dialog and open it again for the fuses of this chip.");
            return false;
        }
        return true;
    }

    // Reads that disagree: nothing is written from this dialog any more.
    void distrust(const std::string& problem)
    {
        // Nothing in this class sets the flag back, so the refusal to write lasts as long as this
        // procedure does.
        untrusted_ = true;
        d_.enable(kWrite, false);
        fail(capitalised(problem) +
             ".\nThe connection does not read the chip reliably, and a byte read wrongly would be written back "
             "wrongly: this dialog writes nothing to the chip any more. Check the adapter and its cable.");
    }

    // The bytes read into the boxes (a cell whose reads disagreed keeps
    // what it showed).
    void take(const FuseCells& values)
    {
        // Takes over empty cells as well: write() skips a cell whose read_ is empty, so a byte
        // that is shown but was not confirmed by the chip is never requested.
        read_ = values;
        for (FuseCell cell : cells_)
            if (values[static_cast<unsigned>(cell)])
                shown_[static_cast<unsigned>(cell)] = *values[static_cast<unsigned>(cell)];
        show_all();
    }

    // A new connection and the chip's cells read three times each; nothing
    // when the connection failed or the reads disagreed (the user has been
    // told).
    std::optional<FuseCells> read_chip()
    {
        if (!connect())
            return std::nullopt;
        status("reading....");
        const FuseRead r = read_fuse_cells(s_, part_);
        // Disagreeing reads end here for read() and write() alike, so neither goes on with such
        // values.
        if (!r.problem.empty()) {
            distrust(r.problem);
            return std::nullopt;
        }
        return r.values;
    }

    // Replaces edits not yet written with the chip's bytes. When the read fails, it returns before
    // have_read_ is set and leaves the bytes shown as they were.
    void read()
    {
        const std::optional<FuseCells> values = read_chip();
        if (!values)
            return;
        take(*values);
        have_read_ = true;
        enable_editing(true);
        s_.outcome.note(OutcomeKind::Ok);
        status("OK");
    }

    // The bytes typed: false (and a word to the user) when a hex box does
    // not hold two hex digits.
    bool typed_bytes_whole()
    {
        // shown_ keeps the last whole byte while a box is half typed. Without this check, a box
        // reading "D" after "DF" would still have DF written, which is not what the user sees.
        for (FuseCell cell : cells_) {
            const std::string& text = d_.text(hex_box(static_cast<unsigned>(cell)));
            if (text.size() != 2 || hex_pair_value(text[0], text[1]) < 0) {
                fail(std::string("The ") + fuse_cell_name(cell) +
                     " box must hold two hex digits (00..FF): nothing was written.");
                return false;
            }
        }
        return true;
    }

    // The guard's refusals that a user may overrule, each asked: true when
    // every one was answered OK.
    bool overruled(const FuseVerdict& verdict)
    {
        // Refusals that cannot be overruled are looked for first, in a pass of their own, so the
        // user is not asked to confirm one point and then refused on another. In the second pass
        // the first answer other than OK ends the write.
        for (const FuseVerdict::Refusal& refusal : verdict.refusals) {
            if (!refusal.unsafe_writes_it) {
                fail("Refused: " + refusal.text + ".\nNothing was written.");
                return false;
            }
        }
        for (const FuseVerdict::Refusal& refusal : verdict.refusals) {
            if (s_.platform->ui->message_box(refusal.text + ".\n\nWrite it all the same?", "Warning!",
                                             MsgButtons::OkCancelSafe, &d_) != MsgAnswer::Ok) {
                s_.outcome.note(OutcomeKind::Cancelled);
                status("nothing written");
                return false;
            }
        }
        return true;
    }

    void write()
    {
        // The boxes are checked before the connection is made, so a half-typed byte is reported
        // without touching the chip.
        if (!have_read_ || untrusted_ || !typed_bytes_whole())
            return;
        const std::optional<FuseCells> now = read_chip();
        if (!now)
            return;
        // The edits and the guard's verdict both start from read_. If the chip holds something
        // else by now, they would be judged against stale bytes, so the user has to read again.
        if (*now != read_) {
            fail("The fuses of the chip are no longer those read: nothing was written.\n"
                 "Press Read to see what the chip holds now.");
            return;
        }
        FuseCells request;
        for (FuseCell cell : cells_) {
            const auto c = static_cast<unsigned>(cell);
            // Only a difference in bits the part has counts. With bits 0x3F, 0xFF read and 0x3F
            // shown, the XOR is 0xC0 and masks to 0, so the cell is left out; 0xDF shown gives
            // 0x20, and the whole byte is requested.
            if (read_[c] && ((*read_[c] ^ shown_[c]) & cell_bits(part_, cell)) != 0)
                request[c] = shown_[c];
        }
        if (request == FuseCells{}) {
            s_.outcome.note(OutcomeKind::Ok);
            status("nothing to write");
            box("The chip holds these values already: nothing was written.", "Fuses");
            return;
        }
        // Judged first without overruling, to collect the refusals. After the user has agreed to
        // them all, the request is judged again with overruling on, and it is that verdict's
        // to_write, not the request, that goes to the chip.
        FuseVerdict verdict = judge_fuse_request(part_, read_, request, false);
        if (!verdict.refusals.empty()) {
            if (!overruled(verdict))
                return;
            verdict = judge_fuse_request(part_, read_, request, true);
        }
        status("writing....");
        const FuseWrite written = write_fuse_cells(s_, part_, read_, verdict.to_write);
        // Done before the result is examined, so after a failed write too the boxes show what was
        // read back, and read_ is the base for the next attempt.
        take(written.after);
        if (written.reads_disagree) {
            distrust(written.problem);
            return;
        }
        if (!written.problem.empty()) {
            fail(capitalised(written.problem) + ": the write failed.");
            return;
        }
        s_.outcome.note(OutcomeKind::Ok);
        status("OK");
        std::string notes;
        for (const std::string& note : verdict.notes)
            notes += note + ".\n";
        if (!notes.empty())
            box(notes, "Fuses");
    }

    const fuses::PartFuses& part_;
    const std::vector<fuses::FuseField> fields_;
    const std::vector<FuseCell> cells_;
    FuseCells read_;                        // the chip's bytes as last read
    // All bits 1, that is, every box unticked, until the first read fills in the chip's bytes.
    std::array<uint8_t, kFuseCells> shown_{0xFF, 0xFF, 0xFF, 0xFF};
    bool have_read_ = false;
    bool untrusted_ = false;                // reads disagreed: no more writes
};

} // namespace

// Connects before the dialog exists because its layout depends on the part found; open() then
// connects again through read(). The same table entry goes to the layout and to the procedure,
// which keeps their control numbers in step.
void cmd_fuses(AppState& s)
{
    start_command(s);
    const int result = connect_target(s);
    if (result == 1 || require_answer(s) != 0) {
        report_failure(s, failure_kind(result));
        return;
    }
    const std::string device = s.CurrentDevice ? s.CurrentDevice->name : std::string();
    const fuses::PartFuses* part = fuses::find_part_fuses(device);
    if (!part) {
        s.ErrorText = "No fuse bits are known for " + (device.empty() ? std::string("this chip") : device) +
                      " (only for the page-mode parts of the device list).";
        report_failure(s);
        return;
    }
    set_activity_line(s, "  ");
    enable_activity_line(s, false);
    repaint(s);
    run_tool_dialog<FusesProcedure>(s, fuses_dialog_resource(*part), *part);
}

} // namespace tavrik
