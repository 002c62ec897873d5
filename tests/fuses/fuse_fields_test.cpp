// The fields and meanings of the hand tables, held against the datasheet
// facts of the ATtiny25/45/85, the ATmega48..328 family and the ATmega8.
#include "fuses/fuse_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tavrik::fuses {
namespace {

// Looks a part's table up by name and throws when there is none. GoogleTest's ASSERT macros can't
// be used in a function that returns a value, so the exception is what ends the test, with the
// missing name in its message, before a null pointer is followed.
const PartFuses& part_named(std::string_view name)
{
    const PartFuses* part = find_part_fuses(name);
    if (!part)
        throw std::runtime_error("no fuse table for " + std::string(name));
    return *part;
}

// One expected location: the index of the fuse byte and the bit number within it, 7 being the
// highest.
struct BitPlace {
    const char* part;
    const char* bit;
    uint8_t byte;
    uint8_t position;
};

// Where the datasheets put the bits that decide whether a chip still answers.
const BitPlace kBitPlaces[] = {
    {"ATtiny85", "CKDIV8", LowFuse, 7},    {"ATtiny85", "CKOUT", LowFuse, 6},
    {"ATtiny85", "RSTDISBL", HighFuse, 7}, {"ATtiny85", "DWEN", HighFuse, 6},
    {"ATtiny85", "SPIEN", HighFuse, 5},    {"ATtiny45", "RSTDISBL", HighFuse, 7},
    {"ATmega328P", "CKDIV8", LowFuse, 7},  {"ATmega328P", "RSTDISBL", HighFuse, 7},
    {"ATmega328P", "DWEN", HighFuse, 6},   {"ATmega328P", "SPIEN", HighFuse, 5},
    {"ATmega48", "DWEN", HighFuse, 6},     {"ATmega168", "RSTDISBL", HighFuse, 7},
    {"ATmega8", "BODLEVEL", LowFuse, 7},   {"ATmega8", "BODEN", LowFuse, 6},
    {"ATmega8", "RSTDISBL", HighFuse, 7},  {"ATmega8", "WDTON", HighFuse, 6},
    {"ATmega8", "SPIEN", HighFuse, 5},     {"ATmega8", "CKOPT", HighFuse, 4},
    {"ATmega8", "EESAVE", HighFuse, 3},    {"ATmega8", "BOOTRST", HighFuse, 0},
};

TEST(FuseFields, BitsSitWhereTheDatasheetsPutThem)
{
    for (const BitPlace& place : kBitPlaces) {
        SCOPED_TRACE(std::string(place.part) + " " + place.bit);
        const FuseBit* bit = find_bit(part_named(place.part), place.bit);
        // Ends the whole test at the first bit that isn't found, since the next two lines read
        // through the pointer. A wrong place only fails its own row and the loop goes on.
        ASSERT_NE(bit, nullptr);
        EXPECT_EQ(bit->byte, place.byte);
        EXPECT_EQ(bit->bit, place.position);
    }
    // High fuse bit 6 is DWEN on the ATmega328P but WDTON on the ATmega8, so the lookup has to go
    // by the part's own names and give null here.
    EXPECT_EQ(find_bit(part_named("ATmega8"), "DWEN"), nullptr);
}

TEST(FuseFields, MultiBitFieldsAreFoundWithTheirPlaceAndWidth)
{
    std::vector<FuseField> fields = fuse_fields(part_named("ATmega328P"));
    // The loop below indexes expected[] by the field's position, so a fifth field would read past
    // its end. The order of the fields is checked as well.
    ASSERT_EQ(fields.size(), 4u);
    struct Expected { std::string_view kind; uint8_t byte, shift, width; };
    // The shift is the field's lowest bit: BOOTSZ with shift 1 and width 2 takes bits 1 and 2 of
    // the high fuse, a mask of 0x06.
    const Expected expected[] = {
        {"CKSEL", LowFuse, 0, 4}, {"SUT", LowFuse, 4, 2}, {"BOOTSZ", HighFuse, 1, 2}, {"BODLEVEL", ExtendedFuse, 0, 3}};
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].kind, expected[i].kind);
        EXPECT_EQ(fields[i].byte, expected[i].byte);
        EXPECT_EQ(fields[i].shift, expected[i].shift);
        EXPECT_EQ(fields[i].width, expected[i].width);
    }
    // The ATmega8's single BODLEVEL bit is no field; its CKSEL3..0 are.
    std::vector<FuseField> mega8 = fuse_fields(part_named("ATmega8"));
    const FuseBit* bodlevel = find_bit(part_named("ATmega8"), "BODLEVEL");
    ASSERT_NE(bodlevel, nullptr);
    EXPECT_EQ(field_of(mega8, *bodlevel), nullptr);
    const FuseBit* cksel2 = find_bit(part_named("ATmega8"), "CKSEL2");
    ASSERT_NE(cksel2, nullptr);
    ASSERT_NE(field_of(mega8, *cksel2), nullptr);
    EXPECT_EQ(field_of(mega8, *cksel2)->kind, "CKSEL");
}

TEST(FuseFields, EveryPartsFieldsCoverOnlyItsOwnBits)
{
    for (const PartFuses& part : part_fuse_tables())
        for (const FuseField& field : fuse_fields(part)) {
            // The mask lies in place within the fuse byte, so it can be held against the part's
            // present bits directly. A field reaching over a bit the part lacks loses that bit in
            // the AND and fails.
            EXPECT_EQ(present_bits(part, field.byte) & field.mask(), field.mask()) << part.part << " " << field.kind;
            EXPECT_FALSE(fuse_meaning(field.kind).empty()) << part.part << " " << field.kind;
        }
}

// A whole low fuse byte and what its CKSEL bits should select. The frequency is 0 where the fuse
// value doesn't fix one, as with a crystal or an external clock.
struct LowFuseCase {
    const char* part;
    uint8_t low_fuse;
    const char* clock;
    ClockKind kind;
    uint32_t hz;
};

// The clock source of a low fuse value, as the facts give them.
const LowFuseCase kClockCases[] = {
    {"ATtiny85", 0x62, "internal RC 8 MHz", ClockKind::InternalRc, 8000000},
    {"ATtiny85", 0xE1, "PLL 16 MHz", ClockKind::InternalRc, 16000000},
    {"ATtiny85", 0xE3, "internal RC 6.4 MHz", ClockKind::InternalRc, 6400000},
    {"ATtiny85", 0xE4, "internal 128 kHz", ClockKind::InternalRc, 128000},
    {"ATtiny85", 0xE6, "low-frequency crystal", ClockKind::Crystal, 0},
    {"ATtiny85", 0xE0, "external clock", ClockKind::ExternalClock, 0},
    {"ATtiny85", 0xFF, "external crystal", ClockKind::Crystal, 0},
    {"ATtiny85", 0xE5, "reserved", ClockKind::Unknown, 0},
    {"ATmega328P", 0x62, "internal RC 8 MHz", ClockKind::InternalRc, 8000000},
    {"ATmega328P", 0xE3, "internal 128 kHz", ClockKind::InternalRc, 128000},
    {"ATmega328P", 0xE0, "external clock", ClockKind::ExternalClock, 0},
    {"ATmega328P", 0xE5, "low-frequency crystal", ClockKind::Crystal, 0},
    {"ATmega328P", 0xF7, "full swing crystal", ClockKind::Crystal, 0},
    {"ATmega328P", 0xFF, "low-power crystal", ClockKind::Crystal, 0},
    {"ATmega48", 0xE2, "internal RC 8 MHz", ClockKind::InternalRc, 8000000},
    {"ATmega8", 0xE1, "internal RC 1 MHz", ClockKind::InternalRc, 1000000},
    {"ATmega8", 0xE4, "internal RC 8 MHz", ClockKind::InternalRc, 8000000},
    {"ATmega8", 0xE0, "external clock", ClockKind::ExternalClock, 0},
    {"ATmega8", 0xE7, "external RC oscillator", ClockKind::ExternalRc, 0},
    {"ATmega8", 0xE9, "low-frequency crystal", ClockKind::Crystal, 0},
    {"ATmega8", 0xEF, "external crystal", ClockKind::Crystal, 0},
};

TEST(FuseFields, CkselNamesTheClockSourceAsTheDatasheetsDo)
{
    for (const LowFuseCase& c : kClockCases) {
        SCOPED_TRACE(std::string(c.part) + " low fuse " + std::to_string(c.low_fuse));
        const PartFuses& part = part_named(c.part);
        std::vector<FuseField> fields = fuse_fields(part);
        ASSERT_FALSE(fields.empty());
        // The lines below take the first field as the clock selector, so this order is a condition
        // of the test.
        ASSERT_EQ(fields[0].kind, "CKSEL");
        // Cuts CKSEL out of the byte: 0x62 gives 2. Its bit 7, CKDIV8, is 0, yet 8000000 Hz is
        // expected, so the source's frequency is given before any division.
        unsigned cksel = fields[0].value(c.low_fuse);
        // The part is needed beside the value: CKSEL 1 is the 16 MHz PLL on the ATtiny85 but the 1
        // MHz RC oscillator on the ATmega8.
        EXPECT_EQ(field_value_meaning(part, fields[0], cksel), c.clock);
        ClockSource source = clock_source(part, cksel);
        EXPECT_EQ(source.kind, c.kind);
        EXPECT_EQ(source.hz, c.hz);
    }
    // A part whose clock table the facts do not give has no meanings for it.
    const PartFuses& mega16 = part_named("ATmega16");
    EXPECT_EQ(field_value_meaning(mega16, fuse_fields(mega16)[0], 1), "");
}

TEST(FuseFields, BootSectionAndBrownOutValuesAreNamed)
{
    // The value is the field's own number, shifted down to bit 0. BOOTSZ counts backwards: 3, with
    // both bits unprogrammed, is the smallest section and 0 is eight times as large.
    struct Case { const char* part; std::string_view kind; unsigned value; const char* meaning; };
    const Case cases[] = {
        {"ATmega328P", "BOOTSZ", 3, "boot section 256 words"},
        {"ATmega328P", "BOOTSZ", 0, "boot section 2048 words"},
        {"ATmega8", "BOOTSZ", 3, "boot section 128 words"},
        {"ATmega8", "BOOTSZ", 0, "boot section 1024 words"},
        {"ATmega644P", "BOOTSZ", 3, "boot section 512 words"},
        {"ATmega328P", "BODLEVEL", 7, "brown-out detector off"},
        {"ATmega328P", "BODLEVEL", 5, "2.7 V"},
        {"ATtiny85", "BODLEVEL", 4, "4.3 V"},
    };
    for (const Case& c : cases) {
        const PartFuses& part = part_named(c.part);
        // Without this flag a part that has no field of that kind would pass, because the loop
        // would compare nothing.
        bool found = false;
        for (const FuseField& field : fuse_fields(part))
            if (field.kind == c.kind) {
                EXPECT_EQ(field_value_meaning(part, field, c.value), c.meaning) << c.part << " " << c.kind;
                found = true;
            }
        EXPECT_TRUE(found) << c.part << " " << c.kind;
    }
}

} // namespace
} // namespace tavrik::fuses
