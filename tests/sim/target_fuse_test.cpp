// Fuses, lock bits and calibration bytes as the parts hold them: writes that
// take their write time with the old value visible meanwhile, SPIEN that
// serial programming cannot unprogram, the bits a part fixes at 1, the fuse
// instructions of the classic parts and the factory calibration bytes.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

using test::PinDriver;

struct Programmed : test::PartOnBench {
    explicit Programmed(const AvrPartInfo& part) : PartOnBench(std::string(part.name))
    {
        EXPECT_TRUE(pins.enter_programming());
    }
    uint8_t read(uint8_t b1, uint8_t b2 = 0x00, uint8_t b3 = 0x00)
    {
        return pins.instruction(b1, b2, b3, 0x00)[3];
    }
    // Waits until `ms` after `start` on the virtual clock.
    void wait_until(uint64_t start, double ms)
    {
        const uint64_t at = start + static_cast<uint64_t>(ms * 1e6);
        const uint64_t now = bench.clock().now_ns();
        if (at > now)
            pins.wait_ns(at - now);
    }
};

// One fuse or lock write of a mega-type part: instruction, how it is read back.
struct CellWrite {
    const char* what;
    uint8_t write_b2;
    uint8_t read_b1, read_b2;
};

TEST(FuseWrites, OldValueStaysVisibleAndTheChipIgnoresWritesUntilTheWriteTimeEnds)
{
    for (const AvrPartInfo& part : avr_parts()) {
        if (!part.mega_instructions)
            continue;
        for (const CellWrite& w : {CellWrite{"low fuse", 0xA0, 0x50, 0x00},
                                   CellWrite{"high fuse", 0xA8, 0x58, 0x08},
                                   CellWrite{"lock bits", 0xE0, 0x58, 0x00}}) {
            SCOPED_TRACE(std::string(part.name) + " " + w.what);
            Programmed c(part);
            const uint8_t old = c.read(w.read_b1, w.read_b2);
            // Bit 0 is a real bit of every part's low and high fuse, and LB1
            // of the lock byte (which can only be programmed).
            const uint8_t value = static_cast<uint8_t>(old ^ 0x01);
            c.pins.instruction(0xAC, w.write_b2, 0x00, value);
            const uint64_t start = c.bench.clock().now_ns();
            EXPECT_EQ(c.read(w.read_b1, w.read_b2), old) << "at once";
            if (part.has_poll_instruction) {
                EXPECT_EQ(c.read(0xF0) & 1, 1) << "Poll RDY/BSY reports busy";
            }
            // A second write while busy is lost.
            const uint64_t ignored = c.target.ignored_writes();
            c.pins.instruction(0xAC, 0xA0, 0x00, 0x00);
            EXPECT_EQ(c.target.ignored_writes(), ignored + 1);
            c.wait_until(start, part.fuse_write_us / 1000.0 - 0.5);
            EXPECT_EQ(c.read(w.read_b1, w.read_b2), old) << "just before the write time";
            c.wait_until(start, part.fuse_write_us / 1000.0 + 0.1);
            EXPECT_EQ(c.read(w.read_b1, w.read_b2), value) << "after the write time";
            EXPECT_FALSE(c.target.busy());
        }
    }
}

TEST(FuseWrites, SpienStaysProgrammedWhateverTheWriteAsks)
{
    for (const AvrPartInfo& part : avr_parts()) {
        if (part.spien_fuse < 0)
            continue;
        SCOPED_TRACE(std::string(part.name));
        Programmed c(part);
        // Every bit written unprogrammed.
        const bool high = part.spien_fuse == 1;
        uint8_t read_b1 = 0x50, read_b2 = 0x00;
        if (high) {
            read_b1 = 0x58;
            read_b2 = 0x08;
        }
        if (part.classic_fuses == ClassicFuses::LowBits)
            c.pins.instruction(0xAC, 0xBF, 0x00, 0x00);
        else
            c.pins.instruction(0xAC, high ? 0xA8 : 0xA0, 0x00, 0xFF);
        c.pins.wait_ms(25);
        const uint8_t fuse = c.read(read_b1, read_b2);
        EXPECT_EQ(fuse & part.spien_mask, 0) << "SPIEN still programmed";
        EXPECT_EQ(fuse | part.spien_mask, 0xFF) << "every other bit unprogrammed";
    }
}

struct ClassicFuseCase {
    const char* part;
    uint8_t shipped;          // 50 xx xx answer of a fresh part
    uint8_t write_b2, write_b4;
    uint8_t reads;            // afterwards
};

TEST(ClassicFuses, ReadAndWriteInTheirDatasheetLayouts)
{
    for (const ClassicFuseCase& k : {
             // ATtiny12: BODLEVEL BODEN SPIEN RSTDISBL CKSEL3..0, the byte in byte 4.
             ClassicFuseCase{"ATtiny12", 0xD2, 0xA0, 0x4B, 0x4B},
             // ATtiny15: BODLEVEL BODEN SPIEN RSTDISBL 1 1 CKSEL1..0.
             ClassicFuseCase{"ATtiny15", 0xDC, 0xA0, 0x00, 0x0C},
             ClassicFuseCase{"ATtiny15", 0xDC, 0xBF, 0x91, 0x9D},
             // AT90S4433: x x SPIEN BODLEVEL BODEN CKSEL2..0; bits 4..0 in byte 2.
             ClassicFuseCase{"AT90S4433", 0xDA, 0xA5, 0x00, 0xC5},
             ClassicFuseCase{"AT90S4433", 0xDA, 0xBF, 0x00, 0xDF},
         }) {
        SCOPED_TRACE(std::string(k.part) + " " + std::to_string(k.write_b2));
        Programmed c(*find_avr_part(k.part));
        EXPECT_EQ(c.read(0x50), k.shipped);
        c.pins.instruction(0xAC, k.write_b2, 0x00, k.write_b4);
        const uint64_t start = c.bench.clock().now_ns();
        EXPECT_EQ(c.read(0x50), k.shipped) << "old value while the write runs";
        c.wait_until(start, c.target.part().eeprom_write_us / 1000.0 + 0.1);
        EXPECT_EQ(c.read(0x50), k.reads);
        EXPECT_EQ(c.target.fuse_low(), k.reads);
        // Chip Erase keeps the fuses.
        c.pins.instruction(0xAC, 0x80, 0x00, 0x00);
        c.pins.wait_ms(25);
        ASSERT_TRUE(c.pins.enter_programming());
        EXPECT_EQ(c.read(0x50), k.reads);
    }
}

TEST(ClassicFuses, Fstrt8535IsBitZeroOfTheLockAndFuseAnswer)
{
    Programmed c(*find_avr_part("AT90S8535"));
    EXPECT_EQ(c.read(0x58), 0xDF) << "fresh: unlocked, SPIEN programmed, FSTRT unprogrammed";
    c.pins.instruction(0xAC, 0xBE, 0xAC, 0xBE);
    c.pins.wait_ms(25);
    EXPECT_TRUE(c.target.fstrt_programmed());
    EXPECT_EQ(c.read(0x58), 0xDE);
    c.pins.instruction(0xAC, 0xBF, 0xAC, 0xBF);
    c.pins.wait_ms(25);
    EXPECT_FALSE(c.target.fstrt_programmed());
    EXPECT_EQ(c.read(0x58), 0xDF);
    // The AT90S4434 has no such fuse: the instruction changes nothing.
    Programmed d(*find_avr_part("AT90S4434"));
    d.pins.instruction(0xAC, 0xBE, 0xAC, 0xBE);
    d.pins.wait_ms(25);
    EXPECT_EQ(d.read(0x58), 0xDF);
}

TEST(MegaFuses, Atmega163FixesItsUnusedFuseBitsAtOne)
{
    Programmed c(*find_avr_part("ATmega163"));
    EXPECT_EQ(c.read(0x50), 0xF2) << "shipped: BODLEVEL BODEN 1 1 CKSEL 0010";
    c.pins.instruction(0xAC, 0xA0, 0x00, 0x00);
    c.pins.wait_ms(5);
    EXPECT_EQ(c.read(0x50), 0x30);
    c.pins.instruction(0xAC, 0xA8, 0x00, 0x00);
    c.pins.wait_ms(5);
    EXPECT_EQ(c.read(0x58, 0x08), 0xF8);
}

struct MissingBitsCase {
    const char* part;
    uint8_t low, high;  // after writing 00: the bits the part lacks read 1
    int ext;            // likewise, or -1: no extended fuse
    uint8_t locks;      // 58 00 after AC E0 00 00
};

TEST(MegaFuses, BitsThePartDoesNotHaveReadOneWhateverIsWritten)
{
    for (const MissingBitsCase& k : {
             // High fuse bits 7..5 are unused on the ATtiny13.
             MissingBitsCase{"ATtiny13", 0x00, 0xE0, -1, 0xFC},
             // Extended: SELFPRGEN only; lock byte: LB1 and LB2 only.
             MissingBitsCase{"ATtiny2313", 0x00, 0x00, 0xFE, 0xFC},
             MissingBitsCase{"ATtiny4313", 0x00, 0x00, 0xFE, 0xFC},
             MissingBitsCase{"ATtiny84", 0x00, 0x00, 0xFE, 0xFC},
             MissingBitsCase{"ATtiny85", 0x00, 0x00, 0xFE, 0xFC},
             MissingBitsCase{"ATmega48", 0x00, 0x00, 0xFE, 0xFC},
             // Extended: BOOTSZ1..0 and BOOTRST; the boot lock bits are there.
             MissingBitsCase{"ATmega168", 0x00, 0x00, 0xF8, 0xC0},
             // Extended: BODLEVEL2..0.
             MissingBitsCase{"ATmega328P", 0x00, 0x00, 0xF8, 0xC0},
             MissingBitsCase{"ATmega644P", 0x00, 0x00, 0xF8, 0xC0},
             // Extended: HWBE and BODLEVEL2..0.
             MissingBitsCase{"ATmega32U4", 0x00, 0x00, 0xF0, 0xC0},
             // Extended: M103C and WDTON.
             MissingBitsCase{"ATmega128", 0x00, 0x00, 0xFC, 0xC0},
             MissingBitsCase{"ATmega8", 0x00, 0x00, -1, 0xC0},
         }) {
        SCOPED_TRACE(k.part);
        Programmed c(*find_avr_part(k.part));
        for (const int b2 : {0xA0, 0xA8, 0xA4, 0xE0}) {
            c.pins.instruction(0xAC, static_cast<uint8_t>(b2), 0x00, 0x00);
            c.pins.wait_ms(5);
        }
        EXPECT_EQ(c.read(0x50, 0x00), k.low);
        EXPECT_EQ(c.read(0x58, 0x08), k.high);
        if (k.ext >= 0) {
            EXPECT_EQ(c.read(0x50, 0x08), k.ext);
        }
        EXPECT_EQ(c.read(0x58, 0x00), k.locks);
        EXPECT_TRUE(c.target.lock1_programmed() && c.target.lock2_programmed());
        // Chip Erase unprograms every lock bit again.
        c.pins.instruction(0xAC, 0x80, 0x00, 0x00);
        c.pins.wait_ms(10);
        EXPECT_EQ(c.read(0x58, 0x00), 0xFF);
    }
}

TEST(Calibration, EveryPartWithAnRcOscillatorAnswersItsFactoryBytes)
{
    for (const AvrPartInfo& part : avr_parts()) {
        SCOPED_TRACE(std::string(part.name));
        Programmed c(part);
        for (uint8_t b = 0; b < 4; ++b) {
            const uint8_t answer = c.read(0x38, 0x00, b);
            if (part.calibration_bytes == 0) {
                EXPECT_EQ(answer, b) << "no such instruction: the echo of byte 3";
                continue;
            }
            // Only the address bits of the bytes the part has count.
            EXPECT_EQ(answer, factory_calibration(part, b % part.calibration_bytes));
            EXPECT_NE(answer, 0x00);
            EXPECT_NE(answer, 0xFF);
        }
    }
    Bench bench;
    AvrTarget& t = bench.insert_target("ATmega8");
    t.set_calibration(2, 0xA7);
    PinDriver pins(bench.clock(), t);
    ASSERT_TRUE(pins.enter_programming());
    EXPECT_EQ(pins.instruction(0x38, 0x00, 0x02, 0x00)[3], 0xA7);
    EXPECT_NE(factory_calibration(*find_avr_part("ATmega8"), 0),
              factory_calibration(*find_avr_part("ATmega8"), 1))
        << "one trim value per frequency";
}

// The ATtiny13 (9.6 and 4.8 MHz) and the ATtiny2313 (8 and 4 MHz) keep a
// trim value for each of their two oscillator frequencies.
TEST(Calibration, TheTwoFrequencyTiniesAnswerTwoDifferentBytes)
{
    for (const char* name : {"ATtiny13", "ATtiny2313"}) {
        SCOPED_TRACE(name);
        Programmed c(*find_avr_part(name));
        EXPECT_NE(c.read(0x38, 0x00, 0x00), c.read(0x38, 0x00, 0x01));
    }
}

} // namespace
} // namespace tavrik::sim
