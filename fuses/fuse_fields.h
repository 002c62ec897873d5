// The multi-bit fuse fields (CKSEL, SUT, BOOTSZ, BODLEVEL, ...) of a part,
// and what its bits and field values mean: a small table of our own per bit
// and field kind, with the clock sources per part family as the datasheets
// give them.
#pragma once

#include "fuses/fuse_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik::fuses {

// Bits named <kind><n> in one byte, bit n of the field at bit shift + n.
struct FuseField {
    std::string_view kind;   // "CKSEL"
    uint8_t byte;
    uint8_t shift;           // bit of the field's bit 0
    uint8_t width;
    uint8_t mask() const { return static_cast<uint8_t>(((1u << width) - 1u) << shift); }
    unsigned value(uint8_t byte_value) const { return (byte_value & mask()) >> shift; }
};

// The part's fields, in the order of their lowest bit, byte by byte.
std::vector<FuseField> fuse_fields(const PartFuses& part);
// The field a bit belongs to; null for a bit on its own.
const FuseField* field_of(const std::vector<FuseField>& fields, const FuseBit& bit);

// One line on what a bit or a field kind does ("Divide clock by 8"); empty
// for a name the table does not know.
std::string_view fuse_meaning(std::string_view name);

// What a clock source setting does to the chip.
enum class ClockKind : uint8_t {
    Unknown,         // a setting the table does not describe, or reserved
    InternalRc,      // runs on its own
    Crystal,         // needs the crystal or resonator on XTAL1/XTAL2
    ExternalRc,      // needs the RC network on XTAL1
    ExternalClock,   // needs a clock on XTAL1 / CLKI
};

struct ClockSource {
    std::string_view meaning;   // "internal RC 8 MHz"
    ClockKind kind = ClockKind::Unknown;
    uint32_t hz = 0;            // the oscillator's frequency, 0 when it comes from outside
};

// The clock source a CKSEL value selects on the part; Unknown with empty
// meaning when the part's clock table is not known.
ClockSource clock_source(const PartFuses& part, unsigned cksel);

// What value `value` of the field means on the part ("internal RC 8 MHz",
// "boot section 256 words"); empty when the table does not know.
std::string field_value_meaning(const PartFuses& part, const FuseField& field, unsigned value);
// The value in binary, then what it means where the table knows it:
// "0010  internal RC 8 MHz", "01".
std::string field_value_line(const PartFuses& part, const FuseField& field, unsigned value);

} // namespace tavrik::fuses
