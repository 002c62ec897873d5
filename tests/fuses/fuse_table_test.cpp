// The generated fuse tables against avr-libc's own values (its headers
// compiled), the device list and the bench catalogue's datasheet values.
#include "fuses/fuse_fields.h"
#include "fuses/fuse_table.h"

#include "bench/target/avr_parts.h"
#include "fuse_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tavrik::fuses {
namespace {

// The page-mode parts of the device list (column 6 is 1), read here on
// their own.
std::vector<std::string> page_mode_parts_of_device_list()
{
    std::ifstream in(tavrik::test::source_dir() / "data" / "tavrik.ini");
    std::vector<std::string> parts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("AT", 0) != 0)
            continue;
        for (char& c : line)
            if (c == ';')
                c = '\t';
        std::istringstream fields(line);
        std::vector<std::string> columns;
        for (std::string col; fields >> col;)
            columns.push_back(col);
        // A line naming parts that share a signature has its first part's table.
        if (columns.size() >= 6 && columns[5] == "1")
            parts.push_back(columns[0].substr(0, columns[0].find('/')));
    }
    return parts;
}

TEST(FuseTable, EveryPageModePartOfTheDeviceListHasItsTableInListOrder)
{
    std::vector<std::string> listed = page_mode_parts_of_device_list();
    ASSERT_FALSE(listed.empty());
    std::vector<std::string> tabled;
    for (const PartFuses& p : part_fuse_tables())
        tabled.emplace_back(p.part);
    EXPECT_EQ(tabled, listed);
    EXPECT_NE(find_part_fuses("atmega328p"), nullptr);
    EXPECT_EQ(find_part_fuses("ATmega8/8A"), find_part_fuses("ATmega8"));
    EXPECT_NE(find_part_fuses("ATmega8"), nullptr);
    EXPECT_EQ(find_part_fuses("AT90S2313"), nullptr);
}

TEST(FuseTable, BitsBytesAndDefaultsAreAvrLibcsOwn)
{
    ASSERT_EQ(fuse_probe_count, part_fuse_tables().size());
    for (unsigned i = 0; i < fuse_probe_count; ++i) {
        const FuseProbe& probe = *fuse_probes[i];
        SCOPED_TRACE(probe.part);
        const PartFuses* part = find_part_fuses(probe.part);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->byte_count, probe.byte_count);
        for (unsigned b = 0; b < max_fuse_bytes; ++b)
            EXPECT_EQ(part->defaults[b], probe.defaults[b]) << "fuse byte " << b;
        ASSERT_EQ(part->bits.size(), probe.bit_count);
        for (unsigned k = 0; k < probe.bit_count; ++k) {
            const FuseBit& bit = part->bits[k];
            EXPECT_EQ(bit.name, probe.bits[k].name);
            EXPECT_EQ(static_cast<uint8_t>(~bit.mask()), probe.bits[k].value) << bit.name;
            EXPECT_LT(bit.byte, part->byte_count) << bit.name;
        }
    }
}

// Bits avr-libc names that the serial Read Fuse Bits answer does not show:
// the ATmega163's SPIEN (low fuse bit 5) reads 1 there.
struct HiddenBit {
    std::string_view part;
    unsigned byte;
    uint8_t mask;
};
constexpr HiddenBit kNotSeenBySerialReads[] = {{"ATmega163", LowFuse, 0x20}};

// Calls `check` with each part's table and the bench catalogue's chip of that part.
template <typename Check>
void for_each_part_on_the_bench(Check check)
{
    for (const PartFuses& part : part_fuse_tables()) {
        SCOPED_TRACE(part.part);
        if (const sim::AvrPartInfo* chip = sim::find_avr_part(part.part))
            check(part, *chip);
    }
}

TEST(FuseTable, EachBitIsInTheByteWhereTheBenchChipHasIt)
{
    for_each_part_on_the_bench([](const PartFuses& part, const sim::AvrPartInfo& chip) {
        const uint8_t fixed_ones[] = {chip.fuse_low_fixed_ones, chip.fuse_high_fixed_ones, chip.fuse_ext_fixed_ones};
        for (unsigned b = 0; b < part.byte_count; ++b) {
            uint8_t present = present_bits(part, b);
            for (const HiddenBit& hidden : kNotSeenBySerialReads)
                if (hidden.part == part.part && hidden.byte == b)
                    present = static_cast<uint8_t>(present & ~hidden.mask);
            EXPECT_EQ(present, static_cast<uint8_t>(~fixed_ones[b])) << "fuse byte " << b;
        }
    });
}

// The datasheet defaults against those the bench catalogue holds, typed
// from the datasheets on their own; a correction of avr-libc's defaults is
// kept only where avr-libc does differ.
TEST(FuseTable, DatasheetDefaultsAgreeWithTheBenchChipsAndCorrectOnlyRealDifferences)
{
    unsigned corrected = 0;
    for (const PartFuses& part : part_fuse_tables()) {
        SCOPED_TRACE(part.part);
        std::array<uint8_t, max_fuse_bytes> defaults = datasheet_defaults(part);
        if (!std::equal(defaults.begin(), defaults.end(), part.defaults))
            ++corrected;
        const sim::AvrPartInfo* chip = sim::find_avr_part(part.part);
        if (!chip)
            continue;
        const uint8_t datasheet[] = {chip->default_fuse_low, chip->default_fuse_high, chip->default_fuse_ext};
        for (unsigned b = 0; b < part.byte_count; ++b)
            EXPECT_EQ(defaults[b], datasheet[b]) << "fuse byte " << b;
        for (unsigned b = part.byte_count; b < max_fuse_bytes; ++b)
            EXPECT_EQ(defaults[b], 0xFF) << "fuse byte " << b;
    }
    EXPECT_EQ(corrected, 9u);
}

// The bench's chip ends serial programming on the bits the tables name.
TEST(FuseTable, TheBenchChipLosesItsResetOnTheBitsNamedRstdisblAndDwen)
{
    for_each_part_on_the_bench([](const PartFuses& part, const sim::AvrPartInfo& chip) {
        for (auto [name, mask] : {std::pair{"RSTDISBL", chip.rstdisbl_mask}, std::pair{"DWEN", chip.dwen_mask}}) {
            const FuseBit* bit = find_bit(part, name);
            EXPECT_EQ(mask, bit && bit->byte == HighFuse ? bit->mask() : 0) << name;
        }
    });
}

TEST(FuseTable, EveryBitHasAMeaning)
{
    for (const PartFuses& part : part_fuse_tables())
        for (const FuseBit& bit : part.bits)
            EXPECT_FALSE(fuse_meaning(bit.name).empty()) << part.part << " " << bit.name;
}

} // namespace
} // namespace tavrik::fuses
