/*
 * Reads, shows and writes a chip's fuse and lock bytes. Parsing stores the wanted bytes in the
 * command step; the run then connects, reads the chip, has the request judged against what was
 * read, and writes or only lists the changes. A cell set is an array of optional bytes, where an
 * empty one means not asked for or not read, so 0x00 is an ordinary value. Byte listings go to the
 * output stream, notes and refusals to the error stream.
 */
#include "cli/fuse_command.h"

#include "avr/connection.h"
#include "base/ascii_case.h"
#include "base/hex_digits.h"
#include "cli/command_outcome.h"
#include "fuses/fuse_fields.h"
#include "runs/fuse_access.h"
#include "tavrik/app/commands.h"
#include "tavrik/app/file_fuses.h"

namespace tavrik::cli {
namespace {

std::string hex_byte(uint8_t value)
{
    std::string text = "0x";
    append_hex(text, value, 2);
    return text;
}

// Text longer than the width is kept whole, so a long name pushes its meaning to the right instead
// of losing its end.
std::string padded(std::string_view text, std::size_t width)
{
    std::string s(text);
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

void print_bit(std::ostream& out, unsigned bit, bool programmed, std::string_view name, std::string_view meaning)
{
    out << "  " << bit << (programmed ? " [x] " : " [ ] ") << padded(name, 11) << meaning << '\n';
}

// One cell: its value, each of its bits by name with the programmed ones
// marked, then its fields with what their value means.
void print_cell(std::ostream& out, const fuses::PartFuses& part, FuseCell cell, uint8_t value)
{
    out << padded(fuse_cell_name(cell), 6) << hex_byte(value) << '\n';
    // A programmed bit reads as 0, so the mark goes on the cleared bits: 0xE2 is 1110 0010 and
    // marks bits 0, 2, 3 and 4 where the part names them.
    for (const CellBit& b : cell_bit_list(part, cell))
        print_bit(out, b.bit, !(value & (1u << b.bit)), b.name, b.meaning);
    // A field's byte number is compared with the cell's enum value, so the two numberings must
    // stay the same.
    for (const fuses::FuseField& field : fuses::fuse_fields(part))
        if (field.byte == static_cast<unsigned>(cell))
            out << "  " << field.kind << " = " << fuses::field_value_line(part, field, field.value(value)) << '\n';
}

void print_cells(std::ostream& out, const fuses::PartFuses& part, const FuseCells& cells)
{
    for (unsigned c = 0; c < kFuseCells; ++c)
        if (cells[c])
            print_cell(out, part, static_cast<FuseCell>(c), *cells[c]);
}

bool any(const FuseCells& cells)
{
    // Tests whether a byte is present, not its value: a request for 0x00 counts.
    for (const auto& c : cells)
        if (c)
            return true;
    return false;
}

} // namespace

// Stores one cell's byte and returns an empty text, or returns the error and leaves the step as it
// was. The cell's name is matched without regard to case. An argument without "=" matches no cell
// and falls through to the last message.
std::string take_fuse_arg(CommandStep& step, const std::string& arg)
{
    const std::size_t eq = arg.find('=');
    const std::string name = to_lower_ascii(arg.substr(0, eq));
    for (unsigned c = 0; c < kFuseCells; ++c) {
        if (eq == std::string::npos || name != fuse_cell_name(static_cast<FuseCell>(c)))
            continue;
        // The prefix is optional: "lfuse=E2" and "lfuse=0xE2" give the same byte.
        std::string digits = arg.substr(eq + 1);
        if (starts_with_nocase(digits, "0x"))
            digits = digits.substr(2);
        int value = 0;
        // One or two digits keep a valid value within 255, so the cast to a byte loses nothing:
        // "E2" gives 14 * 16 + 2 = 226. With "0x" alone no digit is left, and it is refused.
        bool ok = !digits.empty() && digits.size() <= 2;
        for (char d : digits) {
            const int v = hex_digit_value(d);
            ok = ok && v >= 0;
            value = value * 16 + v;
        }
        if (!ok)
            return "the command fuses takes a byte as 0x and two hex digits (got '" + arg + "')";
        // A second value is refused even when it equals the first.
        if (step.fuse_request[c])
            return "the command fuses got " + name + " twice";
        step.fuse_request[c] = static_cast<uint8_t>(value);
        return {};
    }
    return "the command fuses takes lfuse=, hfuse=, efuse= and lock= with a byte each (got '" + arg + "')";
}

namespace {

// The connected chip's part and its bytes as read three times; no part when
// that failed (said on `err`).
struct ChipFuses {
    std::string device;
    const fuses::PartFuses* part = nullptr;
    FuseRead before;
};

ChipFuses read_chip_fuses(AppState& s, std::ostream& err)
{
    ChipFuses c;
    c.device = s.CurrentDevice ? s.CurrentDevice->name : std::string();
    const fuses::PartFuses* part = fuses::find_part_fuses(c.device);
    if (!part) {
        err << "tavrik-cli: fuses: no fuse bits are known for " << (c.device.empty() ? "this chip" : c.device)
            << " (only for the page-mode parts of the device list)\n";
        return c;
    }
    // Only a remark: the read goes on with the bit names of the other part.
    if (!part->named_as.empty())
        err << "tavrik-cli: fuses: avr-libc has no header for the " << part->part << ": its fuse bits are named "
            << "as the " << part->named_as << "'s, which has them in the same places\n";
    c.before = read_fuse_cells(s, *part);
    if (!c.before.problem.empty()) {
        err << "tavrik-cli: fuses: " << c.before.problem << ": nothing is written\n";
        return c;
    }
    // Set last, after both the lookup and the read have succeeded, so callers need only test this
    // pointer before they use the values.
    c.part = part;
    return c;
}

} // namespace

int print_fuses(AppState& s, std::ostream& out, std::ostream& err)
{
    const ChipFuses chip = read_chip_fuses(s, err);
    if (!chip.part)
        return kExitFailure;
    out << chip.device << '\n';
    print_cells(out, *chip.part, chip.before.values);
    return kExitSuccess;
}

int run_fuses(AppState& s, const CliOptions& o, const CommandStep& step, std::ostream& out, std::ostream& err)
{
    // A locked chip (2) still shows and takes its fuses.
    if (connect_target(s) == 1 || require_answer(s) != 0) {
        report_failure(s);
        return kExitFailure;
    }
    // Without a requested byte the command only shows the cells, and --dry-run makes no
    // difference.
    if (!any(step.fuse_request))
        return print_fuses(s, out, err);
    const ChipFuses chip = read_chip_fuses(s, err);
    if (!chip.part)
        return kExitFailure;
    const std::string& device = chip.device;
    const fuses::PartFuses* part = chip.part;
    const FuseRead& before = chip.before;
    // Cells the part does not have are left out with a message, and the rest of the request goes
    // on.
    FuseCells request;
    for (unsigned c = 0; c < kFuseCells; ++c)
        if (step.fuse_request[c] && cell_bits(*part, static_cast<FuseCell>(c)) != 0)
            request[c] = step.fuse_request[c];
        else if (step.fuse_request[c])
            err << "tavrik-cli: fuses: the " << device << " has no " << fuse_cell_name(static_cast<FuseCell>(c))
                << ": not written\n";
    // Printed before the verdict, so the user sees the chip's bytes also when the request is
    // refused.
    out << "before:\n";
    print_cells(out, *part, before.values);
    const FuseVerdict verdict = judge_fuse_request(*part, before.values, request, o.unsafe_fuses);
    // One refusal stops the whole request, so no part of it is written before the user has
    // decided.
    if (!verdict.refusals.empty()) {
        for (const FuseVerdict::Refusal& refusal : verdict.refusals)
            err << "tavrik-cli: fuses: refused: " << refusal.text
                << (refusal.unsafe_writes_it ? " (--unsafe-fuses writes it all the same)" : "") << '\n';
        err << "tavrik-cli: fuses: nothing was written\n";
        return kExitFailure;
    }
    for (const std::string& note : verdict.notes)
        err << "tavrik-cli: fuses: " << note << '\n';
    if (o.dry_run) {
        FuseCells changing;
        for (unsigned c = 0; c < kFuseCells; ++c) {
            const auto& want = verdict.to_write[c];
            const auto& now = before.values[c];
            const uint8_t bits = cell_bits(*part, static_cast<FuseCell>(c));
            // The XOR finds the bits that differ, and the mask drops those the part does not have.
            // With 0xF9 on the chip, 0x01 wanted and a mask of 0x07, 0xF8 & 0x07 is 0: no change.
            // A cell that was not read counts as changing.
            if (want && !(now && ((*now ^ *want) & bits) == 0))
                changing[c] = want;
        }
        out << (any(changing) ? "would write:\n" : "would write nothing: the chip holds these values already\n");
        print_cells(out, *part, changing);
        return kExitSuccess;
    }
    // Takes the judged bytes, not the raw request, along with the values read before.
    const FuseWrite written = write_fuse_cells(s, *part, before.values, verdict.to_write);
    out << "after:\n";
    // Shown before the problem is looked at, so a failed write still prints the bytes that were
    // reported after it.
    print_cells(out, *part, written.after);
    // Having nothing to write is not a failure; the exit status depends on the problem text alone.
    if (written.written.empty())
        err << "tavrik-cli: fuses: the chip holds these values already: nothing was written\n";
    if (!written.problem.empty()) {
        err << "tavrik-cli: fuses: " << written.problem << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

// Sorts the planned bytes into those that would change and those the chip holds, then builds one
// sentence from the two lists. The plan's part is used without a test, so the caller must have set
// it.
void print_file_fuse_plan(std::ostream& out, std::ostream& err, const FileFusePlan& plan, const std::string& file)
{
    for (const std::string& note : plan.notes)
        err << "tavrik-cli: write: " << note << '\n';
    std::vector<std::string> changing, kept;
    for (unsigned c = 0; c < kFuseCells; ++c) {
        const auto& want = plan.to_write[c];
        const uint8_t bits = cell_bits(*plan.part, static_cast<FuseCell>(c));
        if (!want || bits == 0)
            continue;
        const auto& now = plan.before[c];
        const std::string cell = std::string(fuse_cell_name(static_cast<FuseCell>(c))) + " " + hex_byte(*want);
        // The same masked comparison as in the dry run of the fuses command: a difference in bits
        // the part lacks leaves the cell among the kept ones. An unread cell is listed as a
        // change.
        if (now && ((*now ^ *want) & bits) == 0)
            kept.push_back(cell);
        else
            changing.push_back(cell + " (now " + (now ? hex_byte(*now) : std::string("unread")) + ")");
    }
    // Joins one cell as "a", two as "a and b", three as "a, b and c". The first position is tested
    // first, so a single cell gets no "and".
    auto listed = [](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i)
            text += (i == 0 ? "" : i + 1 == cells.size() ? " and " : ", ") + cells[i];
        return text;
    };
    if (changing.empty()) {
        out << "would write no fuse or lock byte: the chip holds those of " << file << " already\n";
        return;
    }
    out << "would write " << listed(changing) << " from " << file;
    if (!kept.empty())
        out << "; " << listed(kept) << (kept.size() == 1 ? " is" : " are") << " on the chip already";
    out << '\n';
}

} // namespace tavrik::cli
