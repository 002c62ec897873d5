#include "fuses/fuse_fields.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tavrik::fuses {
namespace {

struct Meaning {
    std::string_view name;
    std::string_view text;
};

// One line per bit name and field kind of the page-mode parts' headers.
constexpr Meaning kMeanings[] = {
    {"CKSEL", "Clock source"},
    {"SUT", "Start-up time after power-up and reset"},
    {"CKDIV8", "Divide the clock by 8"},
    {"CKOUT", "Clock output on CLKO"},
    {"CKOPT", "Oscillator option (full swing, or the internal capacitors)"},
    {"BOOTRST", "Reset starts the boot loader"},
    {"BOOTSZ", "Boot section size"},
    {"EESAVE", "EEPROM kept through Chip Erase"},
    {"WDTON", "Watchdog always on"},
    {"SPIEN", "Serial programming enabled"},
    {"DWEN", "debugWIRE enabled (ends serial programming)"},
    {"RSTDISBL", "RESET pin is an I/O pin (ends serial programming)"},
    {"BODEN", "Brown-out detector enabled"},
    {"BODLEVEL", "Brown-out detector level"},
    {"JTAGEN", "JTAG enabled"},
    {"OCDEN", "On-chip debugging enabled"},
    {"SELFPRGEN", "Self-programming enabled (SPM)"},
    {"SPMEN", "Self-programming enabled (SPM)"},
    {"HWBE", "Hardware boot enable (HWB pin)"},
    {"M103C", "ATmega103 compatibility mode"},
    {"M161C", "ATmega161 compatibility mode"},
    {"S8515C", "AT90S8515 compatibility mode"},
};

// The field kind of a bit name: the name without its trailing digits.
std::string_view kind_of(std::string_view name)
{
    size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
    return name.substr(0, end);
}

unsigned index_of(std::string_view name)
{
    unsigned n = 0;
    for (char c : name.substr(kind_of(name).size()))
        n = n * 10 + static_cast<unsigned>(c - '0');
    return n;
}

// The clock sources per CKSEL value of the part families the datasheets in
// our facts describe; empty meaning: reserved.
using ClockTable = std::array<ClockSource, 16>;

constexpr ClockSource rc(std::string_view meaning, uint32_t hz)
{
    return {meaning, ClockKind::InternalRc, hz};
}

constexpr ClockSource kExt{"external clock", ClockKind::ExternalClock, 0};
constexpr ClockSource kXtal{"external crystal", ClockKind::Crystal, 0};
constexpr ClockSource kLowXtal{"low-frequency crystal", ClockKind::Crystal, 0};
constexpr ClockSource kFullSwing{"full swing crystal", ClockKind::Crystal, 0};
constexpr ClockSource kLowPower{"low-power crystal", ClockKind::Crystal, 0};
constexpr ClockSource kExtRc{"external RC oscillator", ClockKind::ExternalRc, 0};
constexpr ClockSource kNone{};

// ATtiny25/45/85.
constexpr ClockTable kTinyX5Clocks = {
    kExt, rc("PLL 16 MHz", 16000000), rc("internal RC 8 MHz", 8000000), rc("internal RC 6.4 MHz", 6400000),
    rc("internal 128 kHz", 128000), kNone, kLowXtal, kNone,
    kXtal, kXtal, kXtal, kXtal, kXtal, kXtal, kXtal, kXtal};

// ATmega48/88/168/328 and their P versions.
constexpr ClockTable kMegaX8Clocks = {
    kExt, kNone, rc("internal RC 8 MHz", 8000000), rc("internal 128 kHz", 128000),
    kLowXtal, kLowXtal, kFullSwing, kFullSwing,
    kLowPower, kLowPower, kLowPower, kLowPower, kLowPower, kLowPower, kLowPower, kLowPower};

// ATmega8.
constexpr ClockTable kMega8Clocks = {
    kExt, rc("internal RC 1 MHz", 1000000), rc("internal RC 2 MHz", 2000000), rc("internal RC 4 MHz", 4000000),
    rc("internal RC 8 MHz", 8000000), kExtRc, kExtRc, kExtRc, kExtRc, kLowXtal,
    kXtal, kXtal, kXtal, kXtal, kXtal, kXtal};

struct ClockFamily {
    const ClockTable* table;
    std::array<std::string_view, 8> parts;
};

constexpr ClockFamily kClockFamilies[] = {
    {&kTinyX5Clocks, {"ATtiny25", "ATtiny45", "ATtiny85"}},
    {&kMegaX8Clocks, {"ATmega48", "ATmega48P", "ATmega88", "ATmega88P", "ATmega168", "ATmega168P",
                      "ATmega328", "ATmega328P"}},
    {&kMega8Clocks, {"ATmega8"}},
};

const ClockTable* clock_table(const PartFuses& part)
{
    for (const ClockFamily& family : kClockFamilies)
        if (std::find(family.parts.begin(), family.parts.end(), part.part) != family.parts.end())
            return family.table;
    return nullptr;
}

// The three-bit brown-out levels, the same on every part of the clock
// families above that has them.
std::string_view bod_level(unsigned value)
{
    switch (value) {
    case 7: return "brown-out detector off";
    case 6: return "1.8 V";
    case 5: return "2.7 V";
    case 4: return "4.3 V";
    default: return "reserved";
    }
}

// The smallest boot section: 128 words up to 16 KB of FLASH, 256 at 32 KB,
// 512 from 64 KB; each step of BOOTSZ down doubles it.
unsigned boot_words(const PartFuses& part, unsigned bootsz)
{
    unsigned smallest = part.flash_bytes <= 16384 ? 128 : part.flash_bytes <= 32768 ? 256 : 512;
    return smallest << (3 - (bootsz & 3));
}

} // namespace

std::vector<FuseField> fuse_fields(const PartFuses& part)
{
    std::vector<FuseField> fields;
    for (const FuseBit& bit : part.bits) {
        std::string_view kind = kind_of(bit.name);
        if (kind.size() == bit.name.size() || index_of(bit.name) != 0)
            continue;
        FuseField field{kind, bit.byte, bit.bit, 1};
        while (const FuseBit* next = find_bit(part, std::string(kind) + std::to_string(field.width))) {
            if (next->byte != bit.byte || next->bit != bit.bit + field.width)
                break;
            ++field.width;
        }
        if (field.width > 1)
            fields.push_back(field);
    }
    std::sort(fields.begin(), fields.end(), [](const FuseField& a, const FuseField& b) {
        return a.byte != b.byte ? a.byte < b.byte : a.shift < b.shift;
    });
    return fields;
}

const FuseField* field_of(const std::vector<FuseField>& fields, const FuseBit& bit)
{
    for (const FuseField& f : fields)
        if (f.byte == bit.byte && (f.mask() & bit.mask()) && kind_of(bit.name) == f.kind)
            return &f;
    return nullptr;
}

std::string_view fuse_meaning(std::string_view name)
{
    for (std::string_view key : {name, kind_of(name)})
        for (const Meaning& m : kMeanings)
            if (m.name == key)
                return m.text;
    return {};
}

ClockSource clock_source(const PartFuses& part, unsigned cksel)
{
    const ClockTable* table = clock_table(part);
    if (!table || cksel >= table->size())
        return {};
    return (*table)[cksel];
}

std::string field_value_meaning(const PartFuses& part, const FuseField& field, unsigned value)
{
    if (field.kind == "CKSEL" && field.width == 4) {
        if (!clock_table(part))
            return {};
        ClockSource source = clock_source(part, value);
        return source.meaning.empty() ? std::string("reserved") : std::string(source.meaning);
    }
    if (field.kind == "BOOTSZ" && field.width == 2)
        return "boot section " + std::to_string(boot_words(part, value)) + " words";
    if (field.kind == "BODLEVEL" && field.width == 3 && clock_table(part))
        return std::string(bod_level(value));
    return {};
}

std::string field_value_line(const PartFuses& part, const FuseField& field, unsigned value)
{
    std::string line;
    for (unsigned i = field.width; i-- > 0;)
        line += (value >> i) & 1u ? '1' : '0';
    const std::string meaning = field_value_meaning(part, field, value);
    return meaning.empty() ? line : line + "  " + meaning;
}

} // namespace tavrik::fuses
