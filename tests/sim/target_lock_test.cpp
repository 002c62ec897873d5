// Lock bits and what a locked part answers, RCEN, and the fuse and lock
// instructions of the megas.
#include <gtest/gtest.h>

#include "pin_driver.h"

namespace tavrik::sim {
namespace {

using test::PinDriver;
using test::Reply;

// Sends lock, fuse and erase instructions to a simulated chip over its pins and checks both the
// answers on MISO and the state the target object holds. The tests on the shared fixture call
// use() first, because target is null and pins is empty until then. Lock and fuse bits are active
// low, so a 0 bit means programmed, and each write is followed by a wait because a chip that is
// still busy drops the next one.
struct Locked : ::testing::Test {
    void use(const char* part)
    {
        target = &bench.insert_target(part);
        pins.emplace(bench.clock(), *target);
        ASSERT_TRUE(pins->enter_programming());
    }
    // Classic layout: the lock bits travel in byte 2, with LB1 at bit 1 and LB2 at bit 2. 0xF9
    // therefore programs both, 0xFD only LB1.
    void write_locks(uint8_t l)
    {
        pins->instruction(0xAC, l, 0xAC, l);
        pins->wait_ms(25);
    }
    Bench bench;
    AvrTarget* target = nullptr;
    // Optional because the driver needs the target that use() inserts.
    std::optional<PinDriver> pins;
};

TEST_F(Locked, ClassicPartWithBothLockBitsAnswers000102UntilChipErase)
{
    use("ATtiny22");
    // Byte 4 is the low byte of word 2, so a locked read echoes 0x02. The stored 0x12 differs from
    // that echo and from an erased 0xFF.
    target->flash()[4] = 0x12;
    write_locks(0xF9);
    EXPECT_TRUE(target->lock1_programmed());
    EXPECT_TRUE(target->lock2_programmed());
    for (uint8_t i = 0; i < 3; ++i)
        EXPECT_EQ(pins->read_signature(i), i);
    // Memory reads echo the address byte as well.
    EXPECT_EQ(pins->read_flash(4), 0x02);

    // Erasing drops this part out of programming mode, hence the second enter_programming() before
    // anything is read.
    pins->instruction(0xAC, 0x80, 0xAC, 0x80);
    pins->wait_ms(40);
    ASSERT_TRUE(pins->enter_programming());
    EXPECT_EQ(pins->read_signature(1), 0x91);
    EXPECT_EQ(pins->read_signature(2), 0x06);
    EXPECT_FALSE(target->lock1_programmed());
    EXPECT_FALSE(target->lock2_programmed());
    EXPECT_EQ(pins->read_flash(4), 0xFF);
}

TEST_F(Locked, LockModeTwoBlocksProgrammingButNotReading)
{
    use("AT90S8515");
    target->flash()[2] = 0x5A;
    write_locks(0xFD);  // LB1 only
    EXPECT_TRUE(target->lock1_programmed());
    EXPECT_FALSE(target->lock2_programmed());
    // Aims 0x00 at FLASH byte 2 (low byte of word 1) and EEPROM byte 1. Either write would clear
    // bits if it got through.
    pins->instruction(0x40, 0x00, 0x01, 0x00);
    pins->instruction(0xC0, 0x00, 0x01, 0x00);
    pins->wait_ms(20);
    EXPECT_EQ(target->flash()[2], 0x5A);
    EXPECT_EQ(target->eeprom()[1], 0xFF);
    EXPECT_EQ(pins->read_flash(2), 0x5A);
    EXPECT_EQ(pins->read_signature(0), 0x1E);
    // Lock bits only unprogram through Chip Erase.
    write_locks(0xFF);
    EXPECT_TRUE(target->lock1_programmed());
}

TEST_F(Locked, ReadLockBitsFormatsByPart)
{
    struct Case {
        const char* part;
        uint8_t locks;     // AC byte 2 written
        uint8_t expected;  // byte 4 of 58 00 58 00
    };
    // The answer need not use the written bit positions: on the AT90S8535 and AT90S2343, LB1 reads
    // at bit 7, LB2 at bit 6 and SPIEN at bit 5. So 0xFB on the AT90S2343 gives 0x9E, with bits 6,
    // 5 and 0 clear.
    for (const Case& k : {
             Case{"AT90S8535", 0xFF, 0xDF},  // 12Sx xxxR: SPIEN programmed, no RCEN: R reads 1
             Case{"AT90S8535", 0xFD, 0x5F},  // LB1 programmed: bit 7 clear
             Case{"AT90S2343", 0xFB, 0x9E},  // LB2 programmed, RCEN programmed (bit 0 = 0)
             Case{"AT90S4433", 0xF9, 0xF9},  // xxxx x21x with both programmed
             Case{"ATtiny12", 0xFD, 0xFD},   // LB1 (bit 1) programmed
             Case{"ATtiny15", 0xFF, 0xFF},   // a fresh part reads unlocked
             Case{"ATtiny15", 0xFB, 0xFB},   // LB2 (bit 2) programmed
             // No such instruction: the shift register echoes byte 3.
             Case{"AT90S2313", 0xFF, 0x58},
         }) {
        SCOPED_TRACE(std::string(k.part) + " " + std::to_string(k.locks));
        // A new chip for each case, since programmed lock bits would otherwise carry over.
        Bench b;
        AvrTarget& t = b.insert_target(k.part);
        PinDriver p(b.clock(), t);
        ASSERT_TRUE(p.enter_programming());
        p.instruction(0xAC, k.locks, 0xAC, k.locks);
        p.wait_ms(25);
        EXPECT_EQ(p.instruction(0x58, 0x00, 0x58, 0x00)[3], k.expected);
    }
}

TEST_F(Locked, RcenIsWrittenAndReadOnThePartsThatHaveIt)
{
    use("AT90S2343");
    EXPECT_TRUE(target->rcen_programmed());
    // Bit 0 of byte 2 is the new RCEN value: 0xBF unprograms it, 0xBE programs it. Unlike a lock
    // bit, it goes both ways without Chip Erase.
    pins->instruction(0xAC, 0xBF, 0xAC, 0xBF);
    pins->wait_ms(25);
    EXPECT_FALSE(target->rcen_programmed());
    EXPECT_EQ(pins->instruction(0x58, 0x00, 0x58, 0x00)[3] & 0x01, 0x01);
    pins->instruction(0xAC, 0xBE, 0xAC, 0xBE);
    pins->wait_ms(25);
    EXPECT_TRUE(target->rcen_programmed());
    EXPECT_EQ(pins->instruction(0x58, 0x00, 0x58, 0x00)[3] & 0x01, 0x00);
}

TEST_F(Locked, MegaFusesAndLockByte)
{
    use("ATmega168");
    EXPECT_EQ(pins->instruction(0x50, 0x00, 0x00, 0x00)[3], 0x62);
    EXPECT_EQ(pins->instruction(0x58, 0x08, 0x00, 0x00)[3], 0xDF);
    EXPECT_EQ(pins->instruction(0x50, 0x08, 0x00, 0x00)[3], 0xF9);
    pins->instruction(0xAC, 0xA0, 0x00, 0xE2);
    pins->wait_ms(5);
    pins->instruction(0xAC, 0xA8, 0x00, 0xD7);
    pins->wait_ms(5);
    pins->instruction(0xAC, 0xA4, 0x00, 0xFC);
    pins->wait_ms(5);
    EXPECT_EQ(target->fuse_low(), 0xE2);
    EXPECT_EQ(target->fuse_high(), 0xD7);
    EXPECT_EQ(target->fuse_ext(), 0xFC);
    EXPECT_EQ(pins->instruction(0x58, 0x00, 0x00, 0x00)[3], 0xFF);

    target->flash()[0] = 0x0C;
    // Megas take the lock byte in byte 4, with LB1 and LB2 at bits 0 and 1, so write_locks() does
    // not fit here.
    pins->instruction(0xAC, 0xE0, 0x00, 0xFC);  // LB1 and LB2: mode 3
    pins->wait_ms(5);
    EXPECT_EQ(pins->instruction(0x58, 0x00, 0x00, 0x00)[3], 0xFC);
    EXPECT_EQ(pins->read_signature(1), 0x94) << "megas answer their signature while locked";
    EXPECT_EQ(pins->read_flash(0), 0xFF) << "but not their memories";
    // In this mode a locked read returns byte 3 of the instruction, which is 0x00 for address 0.
    target->locked_read_answer = LockedReadAnswer::Echo;
    EXPECT_EQ(pins->read_flash(0), 0x00);
    pins->instruction(0xAC, 0xA0, 0x00, 0x62);  // fuses are locked now
    pins->wait_ms(5);
    EXPECT_EQ(target->fuse_low(), 0xE2);

    pins->instruction(0xAC, 0x80, 0x00, 0x00);
    pins->wait_ms(10);
    EXPECT_EQ(target->lock_bits(), 0xFF);
    // The target is still set to Echo, so a locked chip would answer 0x00. 0xFF shows that the
    // lock is gone and the cell is erased.
    EXPECT_EQ(pins->read_flash(0), 0xFF);
    EXPECT_EQ(target->fuse_low(), 0xE2) << "Chip Erase keeps the fuses";
}

} // namespace
} // namespace tavrik::sim
