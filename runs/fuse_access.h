// Reading and writing a page-mode part's fuse and lock bytes without
// bricking it: every byte read three times (a byte read wrongly over a
// flaky adapter is never written back), a guard against the writes that end
// serial programming or leave the chip without a clock, only changed bytes
// written, and each written byte read back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "avr/fuse_instructions.h"
#include "fuses/fuse_table.h"

namespace tavrik {

// One value per FuseCell; a cell the part lacks stays empty.
using FuseCells = std::array<std::optional<uint8_t>, kFuseCells>;

// The short names the command line and the texts use: lfuse, hfuse, efuse, lock.
const char* fuse_cell_name(FuseCell cell);
// The bits of the cell the part has; 0 for a cell it lacks.
uint8_t cell_bits(const fuses::PartFuses& part, FuseCell cell);
// The lock bits: LB1, LB2, and BLB01..BLB12 on the parts with a boot section.
std::string_view lock_bit_name(unsigned bit);

// One bit of a cell as the texts show it: its place, its datasheet name and
// a line on what it does.
struct CellBit {
    unsigned bit;
    std::string_view name;
    std::string_view meaning;
};
// The bits of the cell the part has, highest first.
std::vector<CellBit> cell_bit_list(const fuses::PartFuses& part, FuseCell cell);

struct FuseRead {
    FuseCells values;
    // Empty when every cell read the same three times with its echo; else
    // what went wrong, one line.
    std::string problem;
};
// Reads each cell the part has three times.
FuseRead read_fuse_cells(LinkState& link, const fuses::PartFuses& part);

// The guard's verdict on a request against the bytes the chip holds.
struct FuseVerdict {
    FuseCells to_write;                 // the requested values, bits the part lacks as 1
    struct Refusal {
        std::string text;               // the change and its consequence
        bool unsafe_writes_it;          // --unsafe-fuses would write it
    };
    std::vector<Refusal> refusals;
    std::vector<std::string> notes;     // written all the same, with this said
};
// `unsafe` lifts the refusals of RSTDISBL, DWEN and "external clock", never
// that of unprogramming SPIEN.
FuseVerdict judge_fuse_request(const fuses::PartFuses& part, const FuseCells& current,
                               const FuseCells& request, bool unsafe);

struct FuseWrite {
    FuseCells after;                    // as read back
    std::vector<FuseCell> written;      // the cells that changed and were written
    std::string problem;                // a read-back that disagrees or differs, or empty
    bool reads_disagree = false;        // the problem is reads of a cell that disagree
};
// Writes each cell of `to_write` whose present bits differ from `current`,
// then reads the part's cells back (three times each) and compares the
// written ones on the bits the part has. The guard's verdict is the
// caller's: this writes what it is given.
FuseWrite write_fuse_cells(LinkState& link, const fuses::PartFuses& part, const FuseCells& current,
                           const FuseCells& to_write);

} // namespace tavrik
