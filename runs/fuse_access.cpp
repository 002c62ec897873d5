/*
 * Reads a part's fuse and lock cells, judges a requested change and writes it, with cells held as
 * optionals indexed by FuseCell. A fuse bit counts as programmed when it is 0, and the bit tests
 * here rest on that. judge_fuse_request needs the bytes from read_fuse_cells: a cell without a
 * current value raises neither refusal nor note. Its to_write is in the form write_fuse_cells
 * takes, which looks at no refusals, so the caller must act on the verdict between the two.
 */
#include "runs/fuse_access.h"

#include "base/hex_digits.h"
#include "fuses/fuse_fields.h"

namespace tavrik {
namespace {

using fuses::PartFuses;

constexpr unsigned kReads = 3;
// Below this the programmer's default SCK is too fast for the chip.
constexpr uint32_t kSlowClockHz = 1000000;

std::string hex_byte(uint8_t value)
{
    std::string text = "0x";
    append_hex(text, value, 2);
    return text;
}

std::string assignment(FuseCell cell, uint8_t value)
{
    return std::string(fuse_cell_name(cell)) + "=" + hex_byte(value);
}

bool programmed(uint8_t value, const fuses::FuseBit& bit) { return (value & bit.mask()) == 0; }

// The bit `name` goes from unprogrammed to programmed (`to_programmed`) or back.
bool bit_turns(const PartFuses& part, std::string_view name, const FuseCells& current, const FuseCells& next,
               bool to_programmed)
{
    const fuses::FuseBit* bit = fuses::find_bit(part, name);
    if (!bit || !current[bit->byte] || !next[bit->byte])
        return false;
    // Only a change counts. With mask 0x80, going from 0xFF to 0x7F turns the bit to programmed; a
    // bit already programmed in `current` gives false, so rewriting a cell without touching that
    // bit is not refused.
    return programmed(*current[bit->byte], *bit) != to_programmed &&
           programmed(*next[bit->byte], *bit) == to_programmed;
}

// Returns a pointer into `fields`, so the vector must outlive it; null when the low fuse has no
// CKSEL field, and then judge_clock says nothing.
const fuses::FuseField* cksel_field(const std::vector<fuses::FuseField>& fields)
{
    for (const fuses::FuseField& f : fields)
        if (f.kind == "CKSEL" && f.byte == fuses::LowFuse)
            return &f;
    return nullptr;
}

// The clock source of a low fuse: every part takes CKSEL all programmed
// (0) as "external clock", also where our table lacks the part's others.
fuses::ClockSource clock_of(const PartFuses& part, const fuses::FuseField& cksel, uint8_t low)
{
    const unsigned value = cksel.value(low);
    fuses::ClockSource source = fuses::clock_source(part, value);
    if (value == 0)
        source.kind = fuses::ClockKind::ExternalClock;
    return source;
}

// The chip's clock from an internal oscillator, CKDIV8 counted; 0 unknown.
uint32_t chip_clock_hz(const PartFuses& part, const fuses::FuseField& cksel, uint8_t low)
{
    const fuses::ClockSource source = clock_of(part, cksel, low);
    if (source.kind != fuses::ClockKind::InternalRc)
        return 0;
    const fuses::FuseBit* div8 = fuses::find_bit(part, "CKDIV8");
    // The division applies only when CKDIV8 sits in the low fuse, since `low` is the one byte
    // known here. An 8000000 Hz source gives 1000000 with the bit programmed, a 128000 Hz source
    // 16000.
    return div8 && div8->byte == fuses::LowFuse && programmed(low, *div8) ? source.hz / 8 : source.hz;
}

std::string rate_text(uint32_t hz)
{
    // Integer division drops the fraction: 62500 shows as 62 kHz.
    return hz >= 1000000 ? std::to_string(hz / 1000000) + " MHz" : std::to_string(hz / 1000) + " kHz";
}

void judge_clock(const PartFuses& part, const FuseCells& current, const FuseCells& next, const FuseCells& request,
                 bool unsafe, FuseVerdict& verdict)
{
    const std::vector<fuses::FuseField> fields = fuses::fuse_fields(part);
    const fuses::FuseField* cksel = cksel_field(fields);
    const unsigned low = static_cast<unsigned>(FuseCell::Low);
    // Past this check the low cell is present in all three sets, so the dereferences below are
    // valid.
    if (!cksel || !request[low] || !current[low] || !next[low])
        return;
    const std::string change = assignment(FuseCell::Low, *request[low]);
    // A chip already on an external clock is not refused, so its other low fuse bits can still be
    // changed.
    const bool to_external = clock_of(part, *cksel, *next[low]).kind == fuses::ClockKind::ExternalClock &&
                             clock_of(part, *cksel, *current[low]).kind != fuses::ClockKind::ExternalClock;
    if (to_external && !unsafe)
        verdict.refusals.push_back({change + " sets CKSEL to external clock: the chip will answer only with a "
                                             "clock on XTAL1 / CLKI; --rescue-clock can give it one",
                                    true});
    const uint32_t before = chip_clock_hz(part, *cksel, *current[low]);
    const uint32_t after = chip_clock_hz(part, *cksel, *next[low]);
    // An unknown new clock (0) gives no note, an unknown old one does not hold it back. Going from
    // 1000000 to 125000 Hz is noted; going from 125000 to 1000000 is not, nor is staying at
    // 125000.
    if (after != 0 && after < kSlowClockHz && (before == 0 || after < before))
        verdict.notes.push_back(change + " makes the chip run at " + rate_text(after) +
                                ": the programmer will have to run slower");
}

} // namespace

const char* fuse_cell_name(FuseCell cell)
{
    // The order must follow the numbering of FuseCell, which is the index here and in FuseCells.
    static const char* const names[kFuseCells] = {"lfuse", "hfuse", "efuse", "lock"};
    return names[static_cast<unsigned>(cell)];
}

uint8_t cell_bits(const PartFuses& part, FuseCell cell)
{
    // BOOTRST stands for a boot section: such a part has six lock bits (0x3F), the others just LB1
    // and LB2 (0x03).
    if (cell == FuseCell::Lock)
        return fuses::find_bit(part, "BOOTRST") ? 0x3F : 0x03;
    const unsigned byte = static_cast<unsigned>(cell);
    // For the fuses the cell number is also the byte index in the part's table. The 0 for a byte
    // beyond byte_count makes reading and writing skip the cell.
    return byte < part.byte_count ? fuses::present_bits(part, byte) : 0;
}

std::string_view lock_bit_name(unsigned bit)
{
    static constexpr std::string_view names[] = {"LB1", "LB2", "BLB01", "BLB02", "BLB11", "BLB12"};
    return bit < std::size(names) ? names[bit] : std::string_view();
}

std::vector<CellBit> cell_bit_list(const PartFuses& part, FuseCell cell)
{
    std::vector<CellBit> list;
    if (cell == FuseCell::Lock) {
        const uint8_t bits = cell_bits(part, cell);
        for (unsigned bit = 8; bit-- > 0;)
            if (bits & (1u << bit))
                list.push_back({bit, lock_bit_name(bit), bit < 2 ? "Lock bit" : "Boot lock bit"});
        return list;
    }
    // Walking the positions outside and the table inside gives highest bit first whatever the
    // table's order.
    for (unsigned bit = 8; bit-- > 0;)
        for (const fuses::FuseBit& b : part.bits)
            if (b.byte == static_cast<unsigned>(cell) && b.bit == bit)
                list.push_back({bit, b.name, fuses::fuse_meaning(b.name)});
    return list;
}

FuseRead read_fuse_cells(LinkState& link, const PartFuses& part)
{
    FuseRead result;
    for (unsigned c = 0; c < kFuseCells; ++c) {
        const FuseCell cell = static_cast<FuseCell>(c);
        if (cell_bits(part, cell) == 0)
            continue;
        std::optional<uint8_t> reads[kReads];
        for (auto& r : reads)
            r = read_fuse_cell(link, cell);
        bool same = true;
        // The test of `r` comes before the dereferences: a missing first read makes `same` false
        // at once, so reads[0] is never dereferenced empty. One read without echo is enough to
        // fail the cell.
        for (const auto& r : reads)
            same = same && r && *r == *reads[0];
        if (same) {
            // A cell whose reads differ keeps no value. The remaining cells are still read, but
            // the text describes just the first failure.
            result.values[c] = reads[0];
        } else if (result.problem.empty()) {
            result.problem = std::string("the three reads of ") + fuse_cell_name(cell) + " disagree:";
            for (const auto& r : reads) {
                result.problem += ' ';
                result.problem += r ? hex_byte(*r) : std::string("(no echo)");
            }
        }
    }
    return result;
}

FuseVerdict judge_fuse_request(const PartFuses& part, const FuseCells& current, const FuseCells& request,
                               bool unsafe)
{
    FuseVerdict verdict;
    FuseCells next = current;
    for (unsigned c = 0; c < kFuseCells; ++c) {
        if (!request[c])
            continue;
        const uint8_t bits = cell_bits(part, static_cast<FuseCell>(c));
        // With bits 0x07 a request of 0x02 becomes 0xFA. Bits the part lacks are thus 1, whatever
        // was asked for them.
        verdict.to_write[c] = static_cast<uint8_t>(*request[c] | ~bits);
        next[c] = verdict.to_write[c];
    }
    for (std::string_view name : {"RSTDISBL", "DWEN"}) {
        const fuses::FuseBit* bit = fuses::find_bit(part, name);
        // `next` differs from `current` only in requested cells, so a bit that turns proves that
        // request[bit->byte] holds a value.
        if (bit && !unsafe && bit_turns(part, name, current, next, true))
            verdict.refusals.push_back({assignment(static_cast<FuseCell>(bit->byte), *request[bit->byte]) +
                                            " programs " + std::string(name) +
                                            ": the chip will then need a high-voltage programmer",
                                        true});
    }
    // `unsafe` is not consulted, and the false below tells the caller that the option would not
    // help.
    if (const fuses::FuseBit* spien = fuses::find_bit(part, "SPIEN");
        spien && bit_turns(part, "SPIEN", current, next, false))
        verdict.refusals.push_back({assignment(static_cast<FuseCell>(spien->byte), *request[spien->byte]) +
                                        " unprograms SPIEN: SPIEN cannot be changed in serial programming",
                                    false});
    judge_clock(part, current, next, request, unsafe, verdict);
    return verdict;
}

FuseWrite write_fuse_cells(LinkState& link, const PartFuses& part, const FuseCells& current,
                           const FuseCells& to_write)
{
    FuseWrite result;
    for (unsigned c = 0; c < kFuseCells; ++c) {
        const FuseCell cell = static_cast<FuseCell>(c);
        const uint8_t bits = cell_bits(part, cell);
        // Bits the part lacks are masked out: with bits 0x07, 0xF9 against 0x01 differs by 0xF8
        // and is not written. A cell whose current value is unknown is written.
        if (!to_write[c] || bits == 0 || (current[c] && ((*current[c] ^ *to_write[c]) & bits) == 0))
            continue;
        write_fuse_cell(link, cell, *to_write[c]);
        result.written.push_back(cell);
    }
    FuseRead back = read_fuse_cells(link, part);
    result.after = back.values;
    result.problem = back.problem;
    // Set before the comparison below, which may also fill `problem`, so a plain mismatch does not
    // count as disagreeing reads.
    result.reads_disagree = !back.problem.empty();
    for (FuseCell cell : result.written) {
        const unsigned c = static_cast<unsigned>(cell);
        const uint8_t bits = cell_bits(part, cell);
        // The first problem stands; once reads disagree, no cell is compared.
        if (result.problem.empty() && result.after[c] && ((*result.after[c] ^ *to_write[c]) & bits) != 0)
            result.problem = std::string(fuse_cell_name(cell)) + " reads back " + hex_byte(*result.after[c]) +
                             " after " + hex_byte(*to_write[c]) + " was written";
    }
    return result;
}

} // namespace tavrik
