// FLASH and EEPROM as the datasheets describe them: cells that only program
// from 1 to 0, byte writes and page writes with their busy times and polling
// values on the virtual clock, chip erase, and address wrapping.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

struct Chip : test::PartOnBench {
    explicit Chip(const char* part) : PartOnBench(part) { EXPECT_TRUE(pins.enter_programming()); }
    void write_flash_byte(uint32_t byte_address, uint8_t value)
    {
        const uint32_t word = byte_address / 2;
        pins.instruction(byte_address & 1 ? 0x48 : 0x40, static_cast<uint8_t>(word >> 8),
                         static_cast<uint8_t>(word), value);
    }
    void write_eeprom(uint32_t a, uint8_t value)
    {
        pins.instruction(0xC0, static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a), value);
    }
    void load_page_byte(uint32_t offset_bytes, uint8_t value)
    {
        pins.instruction(offset_bytes & 1 ? 0x48 : 0x40, 0x00,
                         static_cast<uint8_t>(offset_bytes / 2), value);
    }
    void write_page(uint32_t word_address)
    {
        pins.instruction(0x4C, static_cast<uint8_t>(word_address >> 8),
                         static_cast<uint8_t>(word_address), 0x00);
    }
    void erase()
    {
        pins.instruction(0xAC, 0x80, 0xAC, 0x80);
        pins.wait_ms(40);
    }
    // What `address` of `memory` reads after `first` and then `second` were
    // written there, each given 20 ms.
    uint8_t after_two_writes(AvrMemory memory, uint32_t address, uint8_t first, uint8_t second)
    {
        const bool flash = memory == AvrMemory::Flash;
        for (const uint8_t value : {first, second}) {
            if (flash)
                write_flash_byte(address, value);
            else
                write_eeprom(address, value);
            pins.wait_ms(20);
        }
        return flash ? pins.read_flash(address) : pins.read_eeprom(address);
    }
};

TEST(TargetFlash, CellsKeepTheirZeroBitsUntilChipErase)
{
    Chip c("AT90S2313");
    EXPECT_EQ(c.after_two_writes(AvrMemory::Flash, 0x10, 0x0F, 0xF0), 0x00);

    c.target.eeprom()[3] = 0x12;
    c.erase();
    // A classic part needs a RESET pulse and a new Programming Enable after Chip Erase.
    EXPECT_FALSE(c.target.programming_enabled());
    EXPECT_EQ(c.pins.read_flash(0x10), 0xFF) << "no answer before the new enable: MISO floats";
    EXPECT_EQ(c.target.miso(), PinLevel::Floating);
    ASSERT_TRUE(c.pins.enter_programming());
    EXPECT_EQ(c.pins.read_flash(0x10), 0xFF);
    EXPECT_EQ(c.pins.read_eeprom(3), 0xFF);
}

TEST(TargetFlash, PageModeProgramsTheLoadedPageAndOnlyClearsBits)
{
    Chip c("ATmega8");
    c.target.flash()[0x41] = 0x0F;  // word 0x20, high byte: first page after page 0
    c.load_page_byte(0, 0x34);      // low byte before high byte of a word
    c.load_page_byte(1, 0xF2);
    c.load_page_byte(63, 0x77);     // last byte of the 32-word page
    c.write_page(0x0020);
    c.pins.wait_ms(5);
    EXPECT_EQ(c.target.flash()[0x40], 0x34);
    EXPECT_EQ(c.target.flash()[0x41], 0x02);
    EXPECT_EQ(c.target.flash()[0x7F], 0x77);
    EXPECT_EQ(c.target.flash()[0x00], 0xFF) << "page 0 untouched";
    // Only the offset bits of the load address count: offset 0x25 is offset 5.
    c.pins.instruction(0x40, 0x00, 0x25, 0xAB);
    c.write_page(0x0000);
    c.pins.wait_ms(5);
    EXPECT_EQ(c.target.flash()[10], 0xAB);
    // The page buffer was cleared by the first page write.
    EXPECT_EQ(c.target.flash()[0], 0xFF);
}

TEST(TargetFlash, OnlyThePartsAddressBitsCount)
{
    Chip c("ATmega8");  // 4096 words: 12 bits of word address
    c.target.flash()[0x0006] = 0x5C;
    EXPECT_EQ(c.pins.read_flash(0x2006), 0x5C);  // word 0x1003 wraps to 0x0003
    c.target.eeprom()[0x1F] = 0x99;
    EXPECT_EQ(c.pins.read_eeprom(0x021F), 0x99);  // 512 bytes of EEPROM
}

TEST(TargetEeprom, WritesEraseTheByteFirst)
{
    Chip c("AT90S8515");
    EXPECT_EQ(c.after_two_writes(AvrMemory::Eeprom, 7, 0x0F, 0xF0), 0xF0);
}

// Load EEPROM Memory Page (C1 00 b data) and Write EEPROM Memory Page
// (C2 aH aL 00) on the parts that have them: the loaded bytes of the page
// the address falls in are written in the EEPROM write time, the others
// keep their value, and the buffer is empty again afterwards. On the other
// parts both are unknown instructions.
TEST(TargetEeprom, PageWritesOnThePartsThatHaveThem)
{
    struct Case {
        const char* part;
        uint32_t page_bytes;  // 0: no EEPROM page instructions
        double write_ms;
    };
    const Case cases[] = {
        {"ATtiny13", 4, 4.0},   {"ATtiny2313", 4, 4.0}, {"ATtiny24", 4, 4.0},   {"ATtiny44", 4, 4.0},
        {"ATtiny84", 4, 4.0},   {"ATtiny25", 4, 4.0},   {"ATtiny45", 4, 4.0},   {"ATtiny85", 4, 4.0},
        {"ATmega48", 4, 3.6},   {"ATmega88", 4, 3.6},   {"ATmega168", 4, 3.6},  {"ATmega328P", 4, 3.6},
        {"ATmega164P", 8, 9.0}, {"ATmega324P", 8, 9.0}, {"ATmega644", 8, 9.0},  {"ATmega644P", 8, 9.0},
        {"ATmega8", 0, 0},      {"ATmega16", 0, 0},     {"ATmega32", 0, 0},     {"ATmega64", 0, 0},
        {"ATmega128", 0, 0},    {"ATmega8515", 0, 0},   {"ATmega163", 0, 0},    {"AT90S8515", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.part);
        Chip c(k.part);
        const uint32_t n = k.page_bytes ? k.page_bytes : 4;
        const uint32_t first = 3 * n;  // the page of the address written
        auto& eeprom = c.target.eeprom();
        std::fill(eeprom.begin(), eeprom.begin() + 5 * n, uint8_t{0x11});
        const std::vector<uint8_t> before(eeprom.begin(), eeprom.begin() + 5 * n);
        // Every byte of the page but its last; only the offset bits of b count.
        for (uint32_t i = 0; i + 1 < n; ++i)
            c.pins.instruction(0xC1, 0x00, static_cast<uint8_t>(i + 16 * n), static_cast<uint8_t>(0xA0 + i));
        c.pins.instruction(0xC2, 0x00, static_cast<uint8_t>(first + 1), 0x00);
        if (k.page_bytes == 0) {
            c.pins.wait_ms(20);
            EXPECT_EQ(std::vector<uint8_t>(eeprom.begin(), eeprom.begin() + 5 * n), before);
            continue;
        }
        const uint64_t start = c.bench.clock().now_ns();
        const uint64_t end = start + static_cast<uint64_t>(k.write_ms * 1e6);
        c.pins.wait_ns(end - 1000000 - c.bench.clock().now_ns());
        EXPECT_EQ(c.pins.instruction(0xF0, 0x00, 0x00, 0x00)[3] & 1, 1) << "busy until the write time";
        c.pins.wait_ns(end + 100000 - c.bench.clock().now_ns());
        EXPECT_EQ(c.pins.instruction(0xF0, 0x00, 0x00, 0x00)[3] & 1, 0);
        for (uint32_t a = 0; a < 5 * n; ++a) {
            const bool loaded = a >= first && a + 1 < first + n;
            EXPECT_EQ(c.pins.read_eeprom(a), loaded ? 0xA0 + (a - first) : 0x11) << "address " << a;
        }
        // The buffer was emptied by the write: a second one changes nothing.
        c.pins.instruction(0xC2, 0x00, 0x00, 0x00);
        c.pins.wait_ms(10);
        EXPECT_EQ(c.pins.read_eeprom(0), 0x11);
    }
}

// What a read of the location being written returns, and when the right value appears.
struct PollCase {
    const char* part;
    bool eeprom;
    uint8_t first;   // polled right after the write
    uint8_t later;   // polled after the byte's own erase (EEPROM) or again later (FLASH)
    double busy_ms;  // datasheet time of the write
};

class PollingValues : public ::testing::TestWithParam<PollCase> {};

TEST_P(PollingValues, BusyValueUntilTheWriteTimeThenTheData)
{
    const PollCase& p = GetParam();
    Chip c(p.part);
    const uint32_t address = 0x21;
    const uint8_t data = 0x3C;
    // The write starts with the last edge of its instruction.
    uint64_t start = 0;
    uint8_t first = 0;
    if (p.eeprom) {
        c.write_eeprom(address, data);
        start = c.bench.clock().now_ns();
        first = c.pins.read_eeprom(address);
    } else if (c.target.part().page_mode()) {
        c.load_page_byte(address % 64, data);
        c.write_page(address / 2);
        start = c.bench.clock().now_ns();
        first = c.pins.read_flash(address ^ 0x08);  // another byte of the same page
    } else {
        c.write_flash_byte(address, data);
        start = c.bench.clock().now_ns();
        first = c.pins.read_flash(address);
    }
    EXPECT_EQ(first, p.first);
    const uint64_t busy_end = start + static_cast<uint64_t>(p.busy_ms * 1e6);
    // Shortly before the end of the write it is still busy...
    const auto read_back = [&] {
        return p.eeprom ? c.pins.read_eeprom(address) : c.pins.read_flash(address);
    };
    c.pins.wait_ns(busy_end - 1000000 - c.bench.clock().now_ns());
    EXPECT_EQ(read_back(), p.later);
    // ...and reads the data once the busy time has passed on the virtual clock.
    c.pins.wait_ns(busy_end + 100000 - c.bench.clock().now_ns());
    EXPECT_EQ(read_back(), data);
    EXPECT_FALSE(c.target.busy());
}

INSTANTIATE_TEST_SUITE_P(
    Families, PollingValues,
    ::testing::Values(PollCase{"AT90S2313", false, 0x7F, 0x7F, 9.0},
                      PollCase{"AT90S2313", true, 0x80, 0x7F, 9.0},
                      PollCase{"AT90S1200", false, 0xFF, 0xFF, 9.0},
                      PollCase{"AT90S1200", true, 0x00, 0xFF, 9.0},
                      PollCase{"AT90S8535", false, 0xFF, 0xFF, 20.0},
                      PollCase{"AT90S8535", true, 0x00, 0xFF, 20.0},
                      PollCase{"ATtiny22", true, 0x00, 0xFF, 20.0},
                      PollCase{"ATtiny12", false, 0xFF, 0xFF, 20.0},
                      PollCase{"ATtiny15", true, 0xFF, 0xFF, 8.2},
                      PollCase{"ATmega8", false, 0xFF, 0xFF, 4.5},
                      PollCase{"ATmega8", true, 0xFF, 0xFF, 9.0},
                      PollCase{"ATmega163", false, 0xFF, 0xFF, 16.0},
                      PollCase{"ATmega48", true, 0xFF, 0xFF, 3.6}),
    [](const auto& c) { return std::string(c.param.part) + (c.param.eeprom ? "_eeprom" : "_flash"); });

TEST(TargetBusy, OtherAddressesReadNormallyAndWritesWhileBusyAreLost)
{
    Chip c("AT90S2313");
    c.target.flash()[0x30] = 0x42;
    c.write_flash_byte(0x10, 0x11);
    EXPECT_EQ(c.pins.read_flash(0x30), 0x42);
    c.write_flash_byte(0x12, 0x22);
    EXPECT_EQ(c.target.ignored_writes(), 1u);
    c.pins.wait_ms(10);
    EXPECT_EQ(c.target.flash()[0x12], 0xFF);
    EXPECT_EQ(c.target.flash()[0x10], 0x11);
}

TEST(TargetBusy, PollInstructionOnPartsThatHaveIt)
{
    Chip c("ATmega48");
    c.write_eeprom(1, 0x00);
    EXPECT_EQ(c.pins.instruction(0xF0, 0x00, 0x00, 0x00)[3] & 1, 1);
    c.pins.wait_ms(4);
    EXPECT_EQ(c.pins.instruction(0xF0, 0x00, 0x00, 0x00)[3] & 1, 0);
}

TEST(TargetErase, MegaKeepsEepromWhenEesaveIsProgrammed)
{
    for (bool eesave : {false, true}) {
        Chip c("ATmega8");
        c.target.set_fuse_high(eesave ? 0xD1 : 0xD9);
        c.target.eeprom()[0] = 0x00;
        c.target.flash()[0] = 0x00;
        c.erase();
        EXPECT_TRUE(c.target.programming_enabled()) << "megas stay in programming mode";
        EXPECT_EQ(c.pins.read_flash(0), 0xFF);
        EXPECT_EQ(c.pins.read_eeprom(0), eesave ? 0x00 : 0xFF);
        EXPECT_EQ(c.target.fuse_high(), eesave ? 0xD1 : 0xD9) << "fuses are kept";
    }
}

TEST(TargetFaults, StuckCellSlowAndEndlessWrites)
{
    {
        Chip c("AT90S2313");
        c.target.faults().stuck_cell = StuckCell{AvrMemory::Flash, 0x05, 0x81};
        c.write_flash_byte(0x05, 0x00);
        c.pins.wait_ms(10);
        EXPECT_EQ(c.pins.read_flash(0x05), 0x81);
    }
    {
        Chip c("AT90S2313");
        c.target.faults().busy_time_factor = 3.0;
        c.write_eeprom(0, 0x12);
        c.pins.wait_ms(20);
        EXPECT_EQ(c.pins.read_eeprom(0), 0x7F);
        c.pins.wait_ms(10);
        EXPECT_EQ(c.pins.read_eeprom(0), 0x12);
    }
    {
        Chip c("ATmega8");
        c.target.faults().write_never_finishes = true;
        c.write_eeprom(0, 0x12);
        c.pins.wait_ms(1000);
        EXPECT_EQ(c.pins.read_eeprom(0), 0xFF);
        EXPECT_TRUE(c.target.busy());
    }
}

TEST(TargetFaults, MisoFaultsAndATargetPulledOff)
{
    struct Case {
        MisoFault fault;
        uint8_t reads;
    };
    for (const Case& k : {Case{MisoFault::StuckLow, 0x00}, Case{MisoFault::StuckHigh, 0xFF},
                          Case{MisoFault::Floating, 0xFF}}) {
        Chip c("ATmega8");
        c.target.faults().miso = k.fault;
        EXPECT_EQ(c.pins.read_signature(0), k.reads);
        EXPECT_EQ(c.pins.instruction(0xAC, 0x53, 0, 0)[2], k.reads);
    }
    Chip c("ATmega8");
    c.target.faults().pulled_off_after_instructions = c.target.instructions_seen() + 2;
    EXPECT_EQ(c.pins.read_signature(0), 0x1E);
    c.target.flash()[0] = 0x00;
    EXPECT_EQ(c.pins.read_flash(0), 0x00);
    EXPECT_TRUE(c.target.pulled_off());
    EXPECT_EQ(c.pins.read_signature(0), 0xFF) << "a floating MISO reads high here";
    c.write_eeprom(0, 0x00);
    EXPECT_EQ(c.target.eeprom()[0], 0xFF);
}

// Parts above 128 KB: Load Extended Address Byte (4D 00 e 00) gives the
// word address its bit 16 for the reads, page loads and page writes that
// follow, until it is loaded again or RESET; the 16-bit address of an
// instruction wraps within the block it selects.
TEST(TargetFlash, TheUpperHalfAbove128KIsReachedOnlyThroughTheExtendedAddress)
{
    Chip c("ATmega2560");
    auto& flash = c.target.flash();
    flash[0x00100] = 0x11;
    flash[0x20100] = 0x22;
    flash[0x1FFFE] = 0x33;
    auto read_low = [&c](uint32_t word) {
        return c.pins.instruction(0x20, static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word), 0x00)[3];
    };
    EXPECT_EQ(read_low(0x0080), 0x11) << "without the extended address: the lower half";
    c.pins.instruction(0x4D, 0x00, 0x01, 0x00);
    EXPECT_EQ(read_low(0x0080), 0x22);
    EXPECT_EQ(read_low(0xFFFF), 0xFF) << "the last word of the chip";

    // A page loaded and written while the upper block is selected lands there.
    c.erase();
    c.pins.instruction(0x4D, 0x00, 0x01, 0x00);
    c.load_page_byte(0, 0x5A);
    c.write_page(0x0100);
    c.pins.wait_ms(10);
    EXPECT_EQ(flash[0x20200], 0x5A);
    EXPECT_EQ(flash[0x00200], 0xFF);

    // Loaded again, the lower block; RESET forgets the upper one.
    flash[0x1FFFE] = 0x33;
    c.pins.instruction(0x4D, 0x00, 0x00, 0x00);
    EXPECT_EQ(read_low(0xFFFF), 0x33);
    c.pins.instruction(0x4D, 0x00, 0x01, 0x00);
    EXPECT_TRUE(c.pins.enter_programming());
    EXPECT_EQ(read_low(0x0100), 0xFF);
    flash[0x00200] = 0x44;
    EXPECT_EQ(read_low(0x0100), 0x44);

    // A part of 128 KB reaches all of its FLASH with 16 bits and knows no 4D.
    Chip small("ATmega1284P");
    small.target.flash()[0x1FFFE] = 0x66;
    small.pins.instruction(0x4D, 0x00, 0x01, 0x00);
    EXPECT_EQ(small.pins.instruction(0x20, 0xFF, 0xFF, 0x00)[3], 0x66);
    EXPECT_EQ(small.pins.instruction(0x20, 0x00, 0x00, 0x00)[3], 0xFF);
}

} // namespace
} // namespace tavrik::sim
