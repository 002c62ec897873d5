// Every field of every part in the bench's catalogue against a record of the
// catalogue taken once (part_catalogue_pinned.txt): the way the rows are
// written may change, what each part is may not. A part added later is not
// in the record and is checked only by the other catalogue tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bench/target/avr_parts.h"
#include "support/temp_dir.h"

namespace tavrik::sim {
namespace {

// Pads to two digits, so 0x0F gives "0F". The buffer has room for seven digits and the terminator,
// and snprintf cuts anything longer.
std::string hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when one is added. Until it has a case, such a value is described as "?".
const char* lock_read_name(LockReadFormat f)
{
    switch (f) {
    case LockReadFormat::None: return "None";
    case LockReadFormat::Classic12S: return "Classic12S";
    case LockReadFormat::Tiny21: return "Tiny21";
    case LockReadFormat::Mega: return "Mega";
    }
    return "?";
}

const char* classic_fuses_name(ClassicFuses f)
{
    switch (f) {
    case ClassicFuses::None: return "None";
    case ClassicFuses::FuseByte: return "FuseByte";
    case ClassicFuses::LowBits: return "LowBits";
    case ClassicFuses::Fstrt: return "Fstrt";
    }
    return "?";
}

// One "field = value" line per field, in the order of the struct.
std::vector<std::string> describe(const AvrPartInfo& p)
{
    // The helpers fix how each kind of value is written, and the record is compared as text, so
    // spacing and number base count as well: a page_words of 32 must be recorded as "page_words =
    // 32", and a flash_poll of 0xFF as "flash_poll = 0xFF".
    std::vector<std::string> d;
    auto field = [&](const char* name, const std::string& value) { d.push_back(std::string(name) + " = " + value); };
    auto number = [&](const char* name, long value) { field(name, std::to_string(value)); };
    auto byte = [&](const char* name, unsigned value) { field(name, "0x" + hex(value)); };
    auto flag = [&](const char* name, bool value) { field(name, value ? "true" : "false"); };
    field("signature", hex(p.signature[0]) + " " + hex(p.signature[1]) + " " + hex(p.signature[2]));
    number("flash_bytes", p.flash_bytes);
    number("eeprom_bytes", p.eeprom_bytes);
    number("page_words", p.page_words);
    number("eeprom_page_bytes", p.eeprom_page_bytes);
    field("lock_read", lock_read_name(p.lock_read));
    flag("mega_instructions", p.mega_instructions);
    flag("has_rcen", p.has_rcen);
    flag("has_poll_instruction", p.has_poll_instruction);
    flag("has_extended_fuse", p.has_extended_fuse);
    field("classic_fuses", classic_fuses_name(p.classic_fuses));
    byte("default_fuse_low", p.default_fuse_low);
    byte("default_fuse_high", p.default_fuse_high);
    byte("default_fuse_ext", p.default_fuse_ext);
    number("eesave_fuse", p.eesave_fuse);
    byte("eesave_mask", p.eesave_mask);
    number("spien_fuse", p.spien_fuse);
    byte("spien_mask", p.spien_mask);
    byte("fuse_low_fixed_ones", p.fuse_low_fixed_ones);
    byte("fuse_high_fixed_ones", p.fuse_high_fixed_ones);
    byte("fuse_ext_fixed_ones", p.fuse_ext_fixed_ones);
    byte("lock_bits_present", p.lock_bits_present);
    number("calibration_bytes", p.calibration_bytes);
    // Each calibration byte gets a line of its own, so the number of lines differs from part to
    // part. A changed count therefore fails on the size of the list before any line is compared.
    for (unsigned i = 0; i < p.calibration_bytes; ++i)
        byte(("factory_calibration[" + std::to_string(i) + "]").c_str(), factory_calibration(p, i));
    number("flash_write_us", p.flash_write_us);
    number("eeprom_write_us", p.eeprom_write_us);
    number("eeprom_erase_us", p.eeprom_erase_us);
    number("chip_erase_us", p.chip_erase_us);
    number("fuse_write_us", p.fuse_write_us);
    byte("flash_poll", p.flash_poll);
    byte("eeprom_poll_erasing", p.eeprom_poll_erasing);
    byte("eeprom_poll_writing", p.eeprom_poll_writing);
    number("default_clock_hz", p.default_clock_hz);
    number("min_low_clocks", p.min_low_clocks);
    number("min_high_clocks", p.min_high_clocks);
    flag("reset_after_erase", p.reset_after_erase);
    // This is asked of a method, so a change in how the part works out its page mode shows up even
    // when the fields above are the same.
    flag("page_mode", p.page_mode());
    return d;
}

struct PinnedPart {
    std::string name;
    std::vector<std::string> fields;
};

// The record: "[NAME]" starts a part, each line after it is one field.
std::vector<PinnedPart> read_pinned()
{
    std::istringstream in(test::read_file(test::source_dir() / "tests" / "sim" / "part_catalogue_pinned.txt"));
    std::vector<PinnedPart> parts;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // "[ATmega8]" has 9 characters, and the 7 from index 1 are the name. A field line such as
        // "factory_calibration[0] = ..." does not start with a bracket and so stays a field. Lines
        // ahead of the first name are dropped.
        if (line.front() == '[' && line.back() == ']')
            parts.push_back({line.substr(1, line.size() - 2), {}});
        else if (!parts.empty())
            parts.back().fields.push_back(line);
    }
    return parts;
}

TEST(PartCatalogue, EveryPinnedPartIsDescribedAsRecordedAndInTheRecordedOrder)
{
    const std::vector<PinnedPart> pinned = read_pinned();
    // With an empty record the loop below would run zero times and the test would pass without
    // checking a part.
    ASSERT_GE(pinned.size(), 41u) << "the record is missing or cut short";
    const auto parts = avr_parts();
    size_t at = 0;  // where in the catalogue the next pinned part must come
    for (const PinnedPart& want : pinned) {
        SCOPED_TRACE(want.name);
        const AvrPartInfo* part = find_avr_part(want.name);
        ASSERT_NE(part, nullptr) << "the part has left the catalogue";
        // The subtraction needs find_avr_part to point into the same array that avr_parts() spans.
        const size_t index = static_cast<size_t>(part - parts.data());
        EXPECT_GE(index, at) << "the part has moved before one recorded ahead of it";
        // Recorded parts must come at rising indexes, but not next to each other: after one at
        // index 4 the next may be at 5, or at 7 if two parts were added between them. After a
        // failure the count goes on from the part just found.
        at = index + 1;
        const std::vector<std::string> now = describe(*part);
        // The sizes must agree before the loop, which uses one index for both lists. A mismatch
        // ends the whole test, so the parts after it are not compared.
        ASSERT_EQ(now.size(), want.fields.size()) << "fields now and recorded";
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], want.fields[i]);
    }
}

} // namespace
} // namespace tavrik::sim
