// tavrik-cli fuses on the simulated bench, run as a process: the bits by
// name, real round trips of every fuse byte, and the guard that refuses the
// writes that would leave the chip unreachable.
#include <gtest/gtest.h>

#include "avr/device_entry.h"
#include "cli_fixture.h"

using namespace tavrik::test;
using tavrik::names_part;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What one part's listing must contain. The box shows the programmed state, which is a 0 bit:
// lfuse 0x62 has bit 7 clear, so CKDIV8 is printed as [x], while hfuse 0xD9 has bit 7 set, so
// RSTDISBL is [ ].
struct ListedPart {
    const char* part;
    std::vector<std::string> lines;  // as printed, in this order
};

// The shipped values and the bits that matter most, as the datasheets give them.
const ListedPart kListedParts[] = {
    {"ATmega8", {"lfuse 0xE1", "  7 [ ] BODLEVEL", "  6 [ ] BODEN", "  CKSEL = 0001  internal RC 1 MHz",
                 "hfuse 0xD9", "  7 [ ] RSTDISBL", "  5 [x] SPIEN", "  4 [ ] CKOPT", "lock  0xFF"}},
    {"ATmega328P", {"lfuse 0x62", "  7 [x] CKDIV8", "  CKSEL = 0010  internal RC 8 MHz", "hfuse 0xD9",
                    "  6 [ ] DWEN", "  5 [x] SPIEN", "  BOOTSZ = 00  boot section 2048 words", "efuse 0xFF",
                    "  BODLEVEL = 111  brown-out detector off", "lock  0xFF", "  5 [ ] BLB12"}},
    {"ATtiny85", {"lfuse 0x62", "  CKSEL = 0010  internal RC 8 MHz", "hfuse 0xDF", "  7 [ ] RSTDISBL",
                  "  6 [ ] DWEN", "efuse 0xFF", "  0 [ ] SELFPRGEN", "lock  0xFF", "  0 [ ] LB1"}},
};

TEST(CliFuses, ListsEveryByteAndItsBitsByName)
{
    for (const ListedPart& listed : kListedParts) {
        SCOPED_TRACE(listed.part);
        CliFolder f;
        // The new folder holds no chip yet, so --sim-part decides which one this run sees, and the
        // values listed are the ones it starts with.
        CliRun r = f.sim({"--sim-part", listed.part, "-q", "fuses"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The device line first ("ATmega8/8A" for the ATmega8).
        EXPECT_TRUE(names_part(r.out.substr(0, r.out.find('\n')), listed.part)) << r.out;
        // Each search starts where the last line was found, so the lines must come in the listed
        // order, though others may stand between them. The leading newline ties a match to the
        // start of a line; found + 1 steps over just that newline, so the very next line can still
        // match.
        std::size_t at = 0;
        for (const std::string& line : listed.lines) {
            const std::size_t found = r.out.find("\n" + line, at);
            ASSERT_NE(found, std::string::npos) << line << " in\n" << r.out;
            at = found + 1;
        }
    }
    // The ATmega8 has two fuse bytes only.
    CliFolder f;
    EXPECT_FALSE(has(f.sim({"--sim-part", "ATmega8", "-q", "fuses"}).out, "efuse"));
}

// One write and what must be seen after it. The lines in read_back are looked for twice: in the
// write's own "after:" part and in the output of a separate run.
struct RoundTrip {
    const char* part;
    std::vector<std::string> writes;     // the arguments of the write
    std::vector<std::string> read_back;  // the lines a later run prints
};

// Every fuse byte of each part changed and read again in a new run; bits a
// part lacks read 1.
const RoundTrip kRoundTrips[] = {
    {"ATmega8", {"lfuse=0xE4", "hfuse=0xD1"}, {"lfuse 0xE4", "  CKSEL = 0100  internal RC 8 MHz", "hfuse 0xD1"}},
    {"ATmega328P", {"lfuse=0xE2", "hfuse=0xD1", "efuse=0xFD"},
     {"lfuse 0xE2", "hfuse 0xD1", "  3 [x] EESAVE", "efuse 0xFD", "  BODLEVEL = 101  2.7 V"}},
    {"ATmega328P", {"efuse=0x05"}, {"efuse 0xFD"}},
    {"ATtiny85", {"lfuse=0xE1", "hfuse=0xD7", "efuse=0xFE"},
     {"lfuse 0xE1", "  CKSEL = 0001  PLL 16 MHz", "hfuse 0xD7", "efuse 0xFE", "  0 [x] SELFPRGEN"}},
};

TEST(CliFuses, WritesOnlyChangedBytesAndReadsThemBack)
{
    for (const RoundTrip& trip : kRoundTrips) {
        // The inner parentheses make a std::string first; two plain char pointers could not be
        // added.
        SCOPED_TRACE(trip.part + (" " + trip.writes[0]));
        CliFolder f;
        std::vector<std::string> args = {"--sim-part", trip.part, "-q", "fuses"};
        args.insert(args.end(), trip.writes.begin(), trip.writes.end());
        CliRun w = f.sim(args);
        ASSERT_EQ(w.status, 0) << w.err;
        // Must be an ASSERT: substr below throws when "after:" is not found.
        ASSERT_TRUE(has(w.out, "before:\n") && has(w.out, "after:\n")) << w.out;
        // Cuts off the "before:" listing, so that a line found there cannot pass for the result of
        // the write.
        const std::string after = w.out.substr(w.out.find("after:\n"));
        // Names no part and writes nothing, so the values have to come from the chip kept in the
        // folder. For efuse=0x05 the line expected is 0xFD: the upper five bits read 1, and 0x05
        // with 0xF8 set gives 0xFD.
        CliRun r = f.sim({"-q", "fuses"});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& line : trip.read_back) {
            EXPECT_TRUE(has(after, "\n" + line)) << line << " in\n" << after;
            EXPECT_TRUE(has(r.out, "\n" + line)) << line << " in\n" << r.out;
        }
    }
    // A byte the chip already holds is not written again.
    CliFolder f;
    // 0xD9 is the hfuse a new ATmega328P already has, as the listing above shows, so the run
    // succeeds without a write.
    CliRun same = f.sim({"--sim-part", "ATmega328P", "-q", "fuses", "hfuse=0xD9"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_TRUE(has(same.err, "the chip holds these values already: nothing was written")) << same.err;
}

// 0xFC clears bits 0 and 1 and leaves bit 5 set, hence LB1 as [x] and BLB12 as [ ]. The order
// matters: the lock byte is first read back by a later run, then the erase puts it back to 0xFF,
// which another run must see.
TEST(CliFuses, TheLockByteIsWrittenAndKeptUntilEraseAll)
{
    CliFolder f;
    CliRun w = f.sim({"--sim-part", "ATmega328P", "-q", "fuses", "lock=0xFC"});
    ASSERT_EQ(w.status, 0) << w.err;
    CliRun r = f.sim({"-q", "fuses"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nlock  0xFC\n  5 [ ] BLB12")) << r.out;
    EXPECT_TRUE(has(r.out, "  0 [x] LB1")) << r.out;
    ASSERT_EQ(f.sim({"--yes", "erase"}).status, 0);
    EXPECT_TRUE(has(f.sim({"-q", "fuses"}).out, "\nlock  0xFF\n"));
}

// A write the guard must stop, with the text it gives and the line that proves the byte kept its
// value. unsafe_lifts is false where even --unsafe-fuses must not let the write through.
struct Refusal {
    const char* part;
    const char* write;
    const char* text;     // what the refusal says
    bool unsafe_lifts;    // --unsafe-fuses writes it
    const char* unchanged;  // the byte as a later run prints it
};

// The hfuse rows each differ from the shipped byte in one bit, so the refusal can only come from
// that bit: 0x5F against 0xDF is bit 7, 0x99 against 0xD9 is bit 6, 0x59 against 0xD9 is bit 7,
// and 0xF9 against 0xD9 is bit 5, set to 1 here. In lfuse=0xE0 the low four bits, CKSEL, are 0000.
const Refusal kRefusals[] = {
    {"ATtiny85", "hfuse=0x5F", "hfuse=0x5F programs RSTDISBL: the chip will then need a high-voltage programmer",
     true, "hfuse 0xDF"},
    {"ATmega328P", "hfuse=0x99", "hfuse=0x99 programs DWEN: the chip will then need a high-voltage programmer",
     true, "hfuse 0xD9"},
    {"ATmega8", "hfuse=0x59", "hfuse=0x59 programs RSTDISBL: the chip will then need a high-voltage programmer",
     true, "hfuse 0xD9"},
    {"ATmega328P", "lfuse=0xE0",
     "lfuse=0xE0 sets CKSEL to external clock: the chip will answer only with a clock on XTAL1 / CLKI; "
     "--rescue-clock can give it one",
     true, "lfuse 0x62"},
    {"ATmega8", "hfuse=0xF9", "hfuse=0xF9 unprograms SPIEN: SPIEN cannot be changed in serial programming", false,
     "hfuse 0xD9"},
};

TEST(CliFuses, TheGuardRefusesWithTheConsequenceAndLeavesTheChipAsItWas)
{
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(std::string(refusal.part) + " " + refusal.write);
        CliFolder f;
        // --yes answers questions; it never lifts the guard.
        CliRun w = f.sim({"--sim-part", refusal.part, "-q", "--yes", "fuses", refusal.write});
        EXPECT_EQ(w.status, 1);
        EXPECT_TRUE(has(w.err, std::string("tavrik-cli: fuses: refused: ") + refusal.text)) << w.err;
        EXPECT_TRUE(has(w.err, "nothing was written")) << w.err;
        EXPECT_FALSE(has(w.out, "after:")) << w.out;
        CliRun r = f.sim({"-q", "fuses"});
        // The newline on both sides makes this a match of the whole line, read by a run of its own
        // and not taken from the refused one.
        EXPECT_TRUE(has(r.out, std::string("\n") + refusal.unchanged + "\n")) << r.out;

        // The same write on the same, still unchanged chip, now with the flag. A row that stays
        // refused must end with status 1 and print no "after:" listing.
        CliRun unsafe = f.sim({"-q", "--unsafe-fuses", "fuses", refusal.write});
        EXPECT_EQ(unsafe.status, refusal.unsafe_lifts ? 0 : 1) << unsafe.err;
        EXPECT_EQ(has(unsafe.out, "after:"), refusal.unsafe_lifts) << unsafe.out;
    }
}

// This write is warned about but not refused. 0xE3 has bit 7 set, so the clock is not divided, and
// CKSEL 0011 selects the 128 kHz oscillator.
TEST(CliFuses, ASlowClockIsWrittenWithTheWordThatTheProgrammerMustRunSlower)
{
    CliFolder f;
    CliRun w = f.sim({"--sim-part", "ATmega328P", "-q", "fuses", "lfuse=0xE3"});
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(has(w.err, "lfuse=0xE3 makes the chip run at 128 kHz: the programmer will have to run slower"))
        << w.err;
    EXPECT_TRUE(has(w.out, "after:\nlfuse 0xE3\n")) << w.out;
    // 8 MHz divided by 8 is the shipped 1 MHz: nothing to say.
    CliRun back = f.sim({"-q", "fuses", "lfuse=0x62"});
    // This run reaches a chip that already runs at 128 kHz, and must succeed without being given
    // any option for the speed.
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_FALSE(has(back.err, "slower")) << back.err;
}

// avr-libc has no header for the ATmega328PB: its fuses are named as the
// ATmega328P's, the run says so, and a write goes through the same guard.
TEST(CliFuses, TheAtmega328pbIsNamedAsTheAtmega328pAndSaysSo)
{
    CliFolder f;
    CliRun r = f.sim({"--sim-part", "ATmega328PB", "-q", "fuses"});
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind with position 0 matches only at the very start, so the device line must be the first
    // thing printed and must carry the PB name, not the name of the part whose bits are borrowed.
    EXPECT_EQ(r.out.rfind("ATmega328PB\n", 0), 0u) << r.out;
    for (const char* line : {"lfuse 0x62", "  7 [x] CKDIV8", "hfuse 0xD9", "  7 [ ] RSTDISBL", "efuse 0xFF"})
        EXPECT_TRUE(has(r.out, std::string("\n") + line)) << line << " in\n" << r.out;
    EXPECT_TRUE(has(r.err, "tavrik-cli: fuses: avr-libc has no header for the ATmega328PB: its fuse bits are "
                           "named as the ATmega328P's, which has them in the same places"))
        << r.err;

    // 0x59 clears bit 7, RSTDISBL, which is refused as on the ATmega8. The 0xE2 written next only
    // sets bit 7 of 0x62, CKDIV8, and keeps CKSEL at 0010, so the guard lets it pass.
    CliRun refused = f.sim({"--sim-part", "ATmega328PB", "-q", "fuses", "hfuse=0x59"});
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_TRUE(has(refused.err, "refused")) << refused.err;
    CliRun written = f.sim({"--sim-part", "ATmega328PB", "-q", "fuses", "lfuse=0xE2"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(has(written.out, "lfuse 0xE2")) << written.out;
}

TEST(CliFuses, ArgumentsThatNameNoByteOrNoValueAreRefusedBeforeTheChipIsTouched)
{
    CliFolder f;
    // In turn: a value too large for a byte, no value, a character that is not a hex digit, a name
    // that is no fuse byte, and a name without "=".
    for (const char* arg : {"lfuse=0x123", "lfuse=", "lfuse=0xG1", "fuse=0x12", "lfuse"}) {
        CliRun r = f.sim({"fuses", arg});
        EXPECT_EQ(r.status, 1) << arg;
        EXPECT_TRUE(has(r.err, "the command fuses takes")) << arg << ": " << r.err;
    }
    // Names are compared without regard to case, and a repeat is refused even when both values are
    // the same.
    CliRun twice = f.sim({"fuses", "lfuse=0xE2", "LFUSE=0xE2"});
    EXPECT_TRUE(has(twice.err, "the command fuses got lfuse twice")) << twice.err;
    // Here the argument is well formed, but the part lacks the byte, which only shows once the
    // part is known.
    CliRun missing = f.sim({"--sim-part", "ATmega8", "-q", "fuses", "efuse=0xFF"});
    EXPECT_TRUE(has(missing.err, "the ATmega8/8A has no efuse: not written")) << missing.err;
}

} // namespace

// A fuse byte and the lock byte are both tried, since either could be written on the strength of a
// wrong reading. The run has to stop at the reads, before an "after:" listing exists.
TEST(CliFuses, ReadsThatDisagreeOverAFlakyLineStopTheRunBeforeAnythingIsWritten)
{
    CliFolder f;
    // Creates the chip over a good line first, so that the faulty runs below meet a chip with
    // known values.
    ASSERT_EQ(f.sim({"--sim-part", "ATmega328P", "-q", "fuses"}).status, 0);
    for (const char* write : {"lfuse=0xE2", "lock=0xFC"}) {
        SCOPED_TRACE(write);
        CliRun flaky = f.sim({"--sim-fault", "miso-flip", "-q", "fuses", write});
        EXPECT_EQ(flaky.status, 1) << flaky.err;
        EXPECT_TRUE(has(flaky.err, "tavrik-cli: fuses: the three reads of ")) << flaky.err;
        EXPECT_TRUE(has(flaky.err, " disagree: ")) << flaky.err;
        EXPECT_TRUE(has(flaky.err, ": nothing is written")) << flaky.err;
        EXPECT_FALSE(has(flaky.out, "after:")) << flaky.out;
    }
    // A last run without the fault shows that neither attempt changed the chip: both bytes still
    // have their first values.
    CliRun r = f.sim({"-q", "fuses"});
    EXPECT_TRUE(has(r.out, "\nlfuse 0x62\n") && has(r.out, "\nlock  0xFF\n")) << r.out;
}

// Shows what the guard protects from: the write itself succeeds, but each later run has to reach
// the chip anew and fails.
TEST(CliFuses, AfterAnUnsafeRstdisblOrDwenTheChipAnswersNoMore)
{
    struct Case { const char* part; const char* write; };
    for (const Case c : {Case{"ATtiny85", "hfuse=0x5F"}, Case{"ATmega328P", "hfuse=0x99"}}) {
        SCOPED_TRACE(std::string(c.part) + " " + c.write);
        CliFolder f;
        // Written and read back while RESET is still held.
        CliRun w = f.sim({"--sim-part", c.part, "-q", "--unsafe-fuses", "fuses", c.write});
        ASSERT_EQ(w.status, 0) << w.err;
        // The trace option is there for the file read below: with check.vcd as the trace, the
        // chip's log is found in check.chip.txt.
        CliRun check = f.sim({"--trace", "check.vcd", "check"});
        EXPECT_EQ(check.status, 1);
        EXPECT_TRUE(has(check.err, "No Connection!")) << check.err;
        EXPECT_TRUE(has(read_file(f.file("check.chip.txt")), "ignored: ")) << "the chip's log says why";
        EXPECT_EQ(f.sim({"-q", "fuses"}).status, 1);
    }
}
