// The device list's text as typed entries, and the look-ups over them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "avr/device_list.h"
#include "avr/device_list_parser.h"
#include "base/ascii_case.h"
#include "support/folder_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

// Entries come out in list order, so comparing the result checks the order of the lines as well as
// which of them were taken.
std::vector<std::string> names_of(const ListedDevices& list)
{
    std::vector<std::string> names;
    for (const auto& e : list.entries)
        names.push_back(e.name);
    return names;
}

} // namespace

TEST(DeviceListParser, EachFieldOfADeviceLineIsTyped)
{
    // In the optional fields std::nullopt means that the line states nothing, which is different
    // from a stated 0: the AT90S2313 line states 0 page words, the ATlower line none at all.
    struct Case {
        const char* line;
        const char* name;
        const char* box_name;
        std::optional<Signature> signature;
        std::optional<int32_t> flash_bytes;
        std::optional<int32_t> page_words;
        bool page_mode;
        std::optional<int32_t> page_shift;
        std::optional<int32_t> eeprom_bytes;
    };
    // Sizes may be plain bytes or carry a k of either case, so 8k is 8 * 1024 = 8192 and 16K is
    // 16384. Two TABs may stand before the signature, a blank before a size, and ';' separates
    // fields as a TAB does. A page mode of 2 counts as true like 1, and the page shift is the
    // number behind the colon whatever letter precedes it: x:12 gives 12.
    const Case cases[] = {
        {"ATmega8\t\t1E9307\t8k\t32\t0\t1\tP:5\t512", "ATmega8", "ATmega8", Signature{0x1E, 0x93, 0x07}, 8192, 32,
         true, 5, 512},
        {"AT90S2313\t1E9101\t2048\t0\t0\t0\tB:0\t128", "AT90S2313", "AT90S2313", Signature{0x1E, 0x91, 0x01}, 2048,
         0, false, 0, 128},
        // ';' ends the name for a choice by name, the box shows up to the TAB.
        {"ATsemi;1E9008\t 16K\t64;0;2;x:12;1k", "ATsemi", "ATsemi;1E9008", Signature{0x1E, 0x90, 0x08}, 16384, 64,
         true, 12, 1024},
        // A lower-case or short code is no signature; empty fields state nothing.
        {"ATlower\t1e93aa\t\t\t\t0\t\t", "ATlower", "ATlower", std::nullopt, std::nullopt, std::nullopt, false,
         std::nullopt, std::nullopt},
        {"ATshort\t1E93B", "ATshort", "ATshort", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Each line is parsed as a list of its own, so no case can take over the page shift of the
        // case before it. The line break is needed because an unterminated last line is dropped.
        const ListedDevices list = parse_device_list(std::string(c.line) + "\n");
        ASSERT_EQ(list.entries.size(), 1u) << c.line;
        const DeviceEntry& e = list.entries[0];
        EXPECT_EQ(e.name, c.name) << c.line;
        EXPECT_EQ(e.box_name, c.box_name) << c.line;
        EXPECT_EQ(e.signature, c.signature) << c.line;
        EXPECT_EQ(e.flash_bytes, c.flash_bytes) << c.line;
        EXPECT_EQ(e.page_words, c.page_words) << c.line;
        EXPECT_EQ(e.page_mode, c.page_mode) << c.line;
        EXPECT_EQ(e.page_shift, c.page_shift) << c.line;
        EXPECT_EQ(e.eeprom_bytes, c.eeprom_bytes) << c.line;
        // Missing fields and an unusable signature leave their values unset without being reported
        // as problems.
        EXPECT_TRUE(list.problems.empty()) << c.line;
    }
}

TEST(DeviceListParser, OnlyDeviceLinesUpToTheEndOfTheListAreEntries)
{
    // ATtail starts at offset 98 of its line, behind 97 dashes and an x, and text in the middle of
    // a long line must not begin an entry. A lone CR ends a line just as LF does, and the byte FF
    // ends the list, which hides ATafter. The literal is split after \xFF because the escape would
    // otherwise take the following A as another hex digit.
    const std::string text = std::string("; ATcomment\n"
                                         " ATindented\t1E9001\n"
                                         "ATfirst\t1E9001\n") +
                             std::string(97, '-') + "xATtail\t1E9002\n" + "ATcr\t1E9003\r" +
                             "ATsecond\t1E9004\n\xFF" + "ATafter\t1E9005\n";
    EXPECT_EQ(names_of(parse_device_list(text)), (std::vector<std::string>{"ATfirst", "ATcr", "ATsecond"}));
    // A last line without its line break is dropped.
    EXPECT_EQ(names_of(parse_device_list("ATa\t1E9001\nATb\t1E9002")), (std::vector<std::string>{"ATa"}));
}

TEST(DeviceListParser, ALineWithoutAPageShiftTakesTheOneOfTheLineAbove)
{
    std::vector<std::optional<int32_t>> shifts;
    // The loop binds to a member of the returned temporary, which keeps the whole list alive until
    // the loop ends.
    for (const auto& e : parse_device_list("ATnone\t1E9001\t1024\t0\t0\t0\tnone\t64\n"
                                           "ATnine\t1E9002\t8192\t64\t0\t1\tQ:9\t512\n"
                                           "ATempty\t1E9003\t8192\t64\t0\t1\t\t512\n"
                                           "; a comment passes nothing on\n"
                                           "ATinherit\t1E9004\t8192\t64\t0\t1\tnone\t512\n")
                              .entries)
        shifts.push_back(e.page_shift);
    // The first line has nothing above it and stays without a shift. ATempty takes 9 from ATnine,
    // and ATinherit gets that 9 through ATempty, so an inherited shift is itself passed on.
    EXPECT_EQ(shifts, (std::vector<std::optional<int32_t>>{std::nullopt, 9, 9, 9}));
}

TEST(DeviceListParser, SizesBeyondSixteenBitAddressingAreCappedWithAProblemOfTheirEntry)
{
    // ATfit sits exactly on both limits, 256 * 1024 = 262144 and 64 * 1024 = 65536 bytes, and must
    // pass without a problem.
    const ListedDevices list = parse_device_list("ATfit\t1E9998\t256k\t0\t0\t0\tB:0\t64k\n"
                                                 "ATbig\t1E9999\t999999k\t0\t0\t0\tB:0\t99999k\n");
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].flash_bytes, 262144);
    EXPECT_EQ(list.entries[1].flash_bytes, 262144);
    EXPECT_EQ(list.entries[1].eeprom_bytes, 65536);
    EXPECT_TRUE(problems_of(list, 0).empty());
    // The messages quote the size as stated, 999999 * 1024 = 1023998976, while the entry holds the
    // capped one. FLASH is reported before EEPROM.
    EXPECT_EQ(problems_of(list, 1),
              (std::vector<std::string>{"tavrik.ini: the FLASH size of ATbig (1023998976 bytes) is beyond the 256 KB "
                                        "the programming instructions reach; 256 KB are used.",
                                        "tavrik.ini: the EEPROM size of ATbig (102398976 bytes) is beyond the 64 KB "
                                        "the programming instructions reach; 64 KB are used."}));
}

TEST(DeviceListLookups, BySignatureByNameAndTheSortedBox)
{
    // ATmega8515 stands before ATmega8, so a look-up by name that matched only the beginning would
    // return 0 instead of 5.
    const ListedDevices list = parse_device_list("ATmega8515\t1E9306\n"
                                                 "ATdup\t1E9309\n"
                                                 "ATDUP\t1E930A\n"
                                                 "ATCold\t1E9001\n"
                                                 "ATbig\t1E9002\n"
                                                 "ATmega8\t1E9307\n"
                                                 "ATsame\t1E9307\n"
                                                 "ATmega8;x\t1E9308\n");
    EXPECT_EQ(find_by_signature(list, Signature{0x1E, 0x93, 0x07}), 5u);  // the first line wins
    EXPECT_EQ(find_by_signature(list, signature_of_text("1E9306 ")), 0u);
    EXPECT_EQ(find_by_signature(list, Signature{0x1E, 0x95, 0x0F}), std::nullopt);
    // Four digits give no signature, and searching without one finds no entry.
    EXPECT_EQ(find_by_signature(list, signature_of_text("1E93")), std::nullopt);
    EXPECT_EQ(find_by_name(list, "ATmega8"), 5u);
    EXPECT_EQ(find_by_name(list, "ATmega8;x"), std::nullopt);  // the box's text of a ';' name matches no entry
    // Choosing by name respects case, unlike names_part.
    EXPECT_EQ(find_by_name(list, "atmega8"), std::nullopt);
    // The sort ignores case: ATbig comes before ATCold, although 'C' is below 'b' in ASCII. ATdup
    // and ATDUP then compare equal and keep their list order. ATmega8515 precedes ATmega8;x
    // because '5' is below ';'.
    EXPECT_EQ(device_box_names(list),
              (std::vector<std::string>{"ATbig", "ATCold", "ATdup", "ATDUP", "ATmega8", "ATmega8515", "ATmega8;x",
                                        "ATsame"}));
}

TEST(DeviceListLookups, SignatureTextIsSixUpperCaseHexDigits)
{
    EXPECT_EQ(signature_of_text("1E9307 "), (Signature{0x1E, 0x93, 0x07}));
    EXPECT_EQ(signature_of_text("FFFFFF"), (Signature{0xFF, 0xFF, 0xFF}));
    // In turn: empty, one digit short, lower case, a blank inside the six characters, and a letter
    // beyond F.
    for (const char* text : {"", "1E930", "1e9307", "1E93 7", "1E93G7"})
        EXPECT_EQ(signature_of_text(text), std::nullopt) << text;
}

TEST(DeviceListLookups, ALookupKeepsTheEntryItMadeCurrent)
{
    test::FolderApp app;
    AppState& s = app.state;
    test::write_file(app.dir.file(kDeviceListFile), "ATmega8\t\t1E9307\t8192\t32\t0\t1\tP:5\t512\n"
                                                    "ATempty\t1E9009\t\t\t\t0\t\t\n");
    device_list_startup(s);
    s.MainWindow->set_checked(id::kAutodetection, true);
    s.DeviceIdText = "1E9307 ";
    ASSERT_EQ(lookup_device(s), 0);
    ASSERT_TRUE(s.CurrentDevice);
    EXPECT_EQ(s.CurrentDevice->name, "ATmega8");
    EXPECT_EQ(s.CurrentDevice->flash_bytes, 8192);

    // The empty entry is current; the sizes in use stay those of the ATmega8.
    s.DeviceIdText = "1E9009 ";
    ASSERT_EQ(lookup_device(s), 0);
    EXPECT_EQ(s.CurrentDevice->name, "ATempty");
    // FlashWords counts 16-bit words, so the 8192 bytes of the ATmega8 are 4096.
    EXPECT_EQ(s.FlashWords, 4096);

    s.DeviceIdText = "1E9999 ";
    // A look-up that finds nothing returns 1 and leaves the last entry found as the current one
    // instead of clearing it.
    EXPECT_EQ(lookup_device(s), 1);
    EXPECT_EQ(s.CurrentDevice->name, "ATempty");
}

// A line naming parts that share a signature: the parts it stands for, what
// Autodetection says of the chip, and the names that choose the line.
TEST(DeviceListLookups, ALineNamesThePartsThatShareItsSignature)
{
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        const char* may_be;
    };
    // An alternative that starts with a digit replaces the last number of the first name and all
    // behind it: 8A turns ATmega8 into ATmega8A, and 4434 replaces 4414 in AT90S4414, not the 90.
    // One that starts with a letter replaces only the letters behind the number, so PA turns
    // ATmega168P into ATmega168PA. The word clone adds no part, only the ending of the text.
    const Case cases[] = {
        {"ATmega8", {"ATmega8"}, "ATmega8"},
        {"ATmega8/8A", {"ATmega8", "ATmega8A"}, "ATmega8 or ATmega8A"},
        {"ATmega48P/48PA", {"ATmega48P", "ATmega48PA"}, "ATmega48P or ATmega48PA"},
        {"ATmega168P/PA", {"ATmega168P", "ATmega168PA"}, "ATmega168P or ATmega168PA"},
        {"ATmega8/A", {"ATmega8", "ATmega8A"}, "ATmega8 or ATmega8A"},
        {"ATmega328P/clone", {"ATmega328P"}, "ATmega328P or a compatible clone"},
        {"ATmega16/16A/16L", {"ATmega16", "ATmega16A", "ATmega16L"}, "ATmega16, ATmega16A or ATmega16L"},
        // An empty alternative names nothing; a first name without a number keeps its letters.
        {"ATmega8//8A/", {"ATmega8", "ATmega8A"}, "ATmega8 or ATmega8A"},
        {"ATfoo/B", {"ATfoo", "ATfooB"}, "ATfoo or ATfooB"},
        {"AT90S4414/4434", {"AT90S4414", "AT90S4434"}, "AT90S4414 or AT90S4434"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part_names(c.name), c.parts);
        EXPECT_EQ(may_be_text(c.name), c.may_be);
        EXPECT_TRUE(names_part(c.name, c.name));
        // The lower-case spelling shows that case does not matter here.
        for (const std::string& part : c.parts)
            EXPECT_TRUE(names_part(c.name, to_lower_ascii(part))) << part;
    }
    // A part must match as a whole: ATmega8515 merely begins with ATmega8, and ATmega is only the
    // beginning of it.
    EXPECT_FALSE(names_part("ATmega8/8A", "ATmega8515"));
    EXPECT_FALSE(names_part("ATmega8/8A", "ATmega"));
    EXPECT_FALSE(names_part("ATmega328P/clone", "clone"));
    // A line answers only for the parts it names, so a variant with a further letter is not
    // covered.
    EXPECT_FALSE(names_part("ATmega16", "ATmega16A"));
}
