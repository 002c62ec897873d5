/*
 * Derives the target's clock from its fuse bytes so that fast timing need not assume the slowest
 * one. TargetClockHz gets the slow default first, and every step that cannot go on returns,
 * leaving that default and an empty TargetClockSetting. Both results are stored together at the
 * end, once all reads have agreed.
 */
#include "avr/fuse_clock.h"

#include <optional>

#include "avr/fuse_instructions.h"
#include "fuses/fuse_fields.h"
#include "fuses/fuse_table.h"

namespace tavrik {

namespace {

// A fuse byte read twice with its echo; none when the reads disagree.
std::optional<uint8_t> read_agreed(AvrState& s, unsigned byte)
{
    const auto cell = static_cast<FuseCell>(byte);
    const std::optional<uint8_t> first = read_fuse_cell(s, cell);
    const std::optional<uint8_t> second = read_fuse_cell(s, cell);
    if (!first || !second || *first != *second)
        return std::nullopt;
    return first;
}

const fuses::FuseField* cksel_field(const std::vector<fuses::FuseField>& fields)
{
    for (const fuses::FuseField& f : fields)
        if (f.kind == "CKSEL" && f.width == 4)
            return &f;
    return nullptr;
}

} // namespace

void take_target_clock_from_fuses(AvrState& s)
{
    // Cleared ahead of the early returns, so a text from an earlier connection never outlives it.
    s.TargetClockSetting.clear();
    if (!s.FastTiming || s.TargetClockGiven)
        return;
    s.TargetClockHz = kSlowestTargetClockHz;
    if (!s.DeviceFound || !s.CurrentDevice)
        return;
    const fuses::PartFuses* part = fuses::find_part_fuses(s.CurrentDevice->name);
    if (!part)
        return;
    const std::vector<fuses::FuseField> fields = fuses::fuse_fields(*part);
    const fuses::FuseField* cksel = cksel_field(fields);
    if (!cksel)
        return;
    const std::optional<uint8_t> cksel_byte = read_agreed(s, cksel->byte);
    if (!cksel_byte)
        return;
    const fuses::ClockSource source = fuses::clock_source(*part, cksel->value(*cksel_byte));
    if (source.kind != fuses::ClockKind::InternalRc || source.hz == 0)
        return;
    uint32_t hz = source.hz;
    std::string setting(source.meaning);
    if (const fuses::FuseBit* div8 = fuses::find_bit(*part, "CKDIV8")) {
        // When both fields share a byte, the value already agreed on is reused and nothing more is
        // sent.
        const std::optional<uint8_t> div8_byte =
            div8->byte == cksel->byte ? cksel_byte : read_agreed(s, div8->byte);
        // Assuming an undivided clock here could overstate the frequency eightfold, making the
        // bits too short for the chip.
        if (!div8_byte)
            return;
        // A programmed fuse reads 0: an 8000000 Hz source then gives 1000000 Hz.
        if ((*div8_byte & div8->mask()) == 0) {
            hz /= 8;
            setting += ", CKDIV8 programmed";
        }
    }
    s.TargetClockHz = hz;
    s.TargetClockSetting = setting;
}

} // namespace tavrik
