// FLASH passes of program_file over HEX files: byte mode on an AT90S2313,
// page mode on an ATmega8, verify byte by byte on both.
#include <filesystem>
#include <string>
#include <vector>

#include "avr/instructions.h"
#include "bench_fixture.h"
#include "dump_text.h"
#include "runs/hex_tmp.h"
#include "runs/runs.h"

namespace tavrik::test {
namespace {

// Programs HEX files into a simulated chip's FLASH and compares the whole FLASH with an expected
// image. file_cases pairs each file with the bytes it must leave, image_of lays those over an
// erased FLASH, and write_and_verify passes the file through program_file twice, first writing,
// then with s.VerifyOnly set. Files and Placed use byte addresses while the messages give word
// addresses, so byte 0024 is reported as 0012. Further tests prepare old contents, faults or
// message box answers before the pass.
std::string lines(const std::vector<std::string>& records)
{
    std::string out;
    for (const auto& r : records)
        out += r + "\n";
    return out;
}

// Changes just the digits A to F; colons, decimal digits and line ends stay as they are.
std::string lower(std::string t)
{
    for (char& c : t)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return t;
}

// A run of bytes at a byte address, as in a HEX record, not at a word address.
struct Placed {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

struct FileCase {
    const char* what;
    std::string file;
    std::vector<Placed> expected;  // everything else stays erased
};

std::vector<FileCase> file_cases()
{
    std::vector<uint8_t> thirty_two;
    for (int i = 0; i < 32; ++i)
        thirty_two.push_back(static_cast<uint8_t>(0x80 + i));
    std::vector<uint8_t> sixty_four(64, 0x3C);
    // 255 is the most a two-digit count field can hold. Placed at 0300 the record ends at 03FE,
    // inside the 2048 bytes of the AT90S2313, and touches four 64-byte pages of the ATmega8.
    std::vector<uint8_t> longest;
    for (int i = 0; i < 255; ++i)
        longest.push_back(static_cast<uint8_t>(i * 11 + 1));
    // Some cases rest on one detail. Address 0011 is the high byte of word 0008, so that pass
    // starts in the middle of a word. In the case with the wrong checksum the end record carries
    // 00 instead of FF, and the line "garbage" behind it would fail the pass if it were still
    // read.
    return {
        {"odd record address starts with a high byte",
         lines({hex_record(0x0011, 0, {0x12, 0x34, 0x56}), kEndRecord}),
         {{0x0011, {0x12, 0x34, 0x56}}}},
        {"address records of the first 64 KB (types 2 and 4) are skipped",
         lines({hex_record(0, 4, {0x00, 0x00}), hex_record(0x0000, 0, {0xAA, 0xBB}),
                hex_record(0, 2, {0x00, 0x00}), hex_record(0x0002, 0, {0xCC}), kEndRecord}),
         {{0x0000, {0xAA, 0xBB, 0xCC}}}},
        {"start records (types 3 and 5) carry no data",
         lines({hex_record(0x0010, 0, {0x11, 0x22}), hex_record(0, 3, {0x00, 0x00, 0x1C, 0x00}),
                hex_record(0, 5, {0x00, 0x00, 0x00, 0x10}), kEndRecord}),
         {{0x0010, {0x11, 0x22}}}},
        {"records of 32, 5, 64 and 255 bytes",
         lines({hex_record(0x0040, 0, thirty_two), hex_record(0x0100, 0, {1, 2, 3, 4, 5}),
                hex_record(0x0200, 0, sixty_four), hex_record(0x0300, 0, longest), kEndRecord}),
         {{0x0040, thirty_two}, {0x0100, {1, 2, 3, 4, 5}}, {0x0200, sixty_four}, {0x0300, longest}}},
        {"lower-case digits",
         lower(lines({hex_record(0x0020, 0, {0xDE, 0xAD, 0xBE, 0xEF}), kEndRecord})),
         {{0x0020, {0xDE, 0xAD, 0xBE, 0xEF}}}},
        {"no end record", lines({hex_record(0x0030, 0, {0x01, 0x02}), hex_record(0x0090, 0, {0x03})}),
         {{0x0030, {0x01, 0x02}}, {0x0090, {0x03}}}},
        {"end record with a wrong checksum ends the records",
         lines({hex_record(0x0004, 0, {0x42}), ":0000000100", "garbage"}), {{0x0004, {0x42}}}},
        {"CR LF line ends and 7F, FF and 00 bytes",
         hex_record(0x0050, 0, {0x7F, 0xFF, 0x00, 0x7F}) + "\r\n" + kEndRecord + "\r\n",
         {{0x0050, {0x7F, 0xFF, 0x00, 0x7F}}}},
    };
}

// Later entries overwrite earlier ones at the same address. There is no range check: address plus
// length must stay within size.
std::vector<uint8_t> image_of(const FileCase& c, std::size_t size)
{
    std::vector<uint8_t> image(size, 0xFF);
    for (const auto& p : c.expected)
        for (std::size_t i = 0; i < p.bytes.size(); ++i)
            image[p.address + i] = p.bytes[i];
    return image;
}

class FlashRun : public BenchFixture {
protected:
    // Puts a fresh erased chip in the socket for every call, since FLASH left by an earlier case
    // could not be programmed back to 1 bits. Returns the first result that is not 0.
    int write_and_verify(const std::string& part, const FileCase& c)
    {
        connected(part);
        select_file("f.hex", c.file);
        // The call before this one may have left the flag set by its verify pass.
        s.VerifyOnly = false;
        int r = program_file(s);
        if (r != 0)
            return r;
        s.VerifyOnly = true;
        return program_file(s);
    }
};

TEST_F(FlashRun, WritesEveryKindOfRecordInByteAndPageModeAndVerifiesIt)
{
    for (const char* part : {"AT90S2313", "ATmega8"}) {
        for (const auto& c : file_cases()) {
            ui.boxes.clear();
            EXPECT_EQ(write_and_verify(part, c), 0) << part << ": " << c.what << ": " << s.ErrorText;
            EXPECT_EQ(bench.target()->flash(), image_of(c, bench.target()->flash().size()))
                << part << ": " << c.what;
            // Result 0 alone doesn't prove a match, because a mismatch answered with OK also ends
            // in 0; an empty box list does.
            EXPECT_TRUE(ui.boxes.empty()) << part << ": " << c.what;
        }
    }
}

TEST_F(FlashRun, ByteModeShowsProgressOnlyAtEvenAddressesPageModeAtEveryByte)
{
    // Byte 0021 is the high byte of word 0010, and the file has no byte at 0020. Byte mode
    // therefore has no even address at which to show 0010, while page mode shows it for the odd
    // byte.
    const std::string file = lines({hex_record(0x0021, 0, {0x5A}), kEndRecord});
    connected("AT90S2313");
    select_file("f.hex", file);
    ASSERT_EQ(program_file(s), 0);
    // Has to be checked before the ATmega8 runs, as both passes record into the same ui.
    EXPECT_FALSE(activity_showed("Contr-Adr: 0010"));

    connected("ATmega8");
    select_file("f.hex", file);
    ASSERT_EQ(program_file(s), 0);
    EXPECT_TRUE(activity_showed("Contr-Adr: 0010"));
}

TEST_F(FlashRun, MatchingBytesAreNeverWritten)
{
    sim::AvrTarget& chip = connected("AT90S2313");
    chip.flash()[0x10] = 0x12;
    chip.flash()[0x11] = 0x34;
    // Any write would now keep the chip busy, and its byte would never poll right.
    chip.faults().write_never_finishes = true;
    // The third byte, FF at 0012, equals erased FLASH and so needs no write either.
    select_file("f.hex", lines({hex_record(0x0010, 0, {0x12, 0x34, 0xFF}), kEndRecord}));
    EXPECT_EQ(program_file(s), 0) << s.ErrorText;
    EXPECT_EQ(chip.ignored_writes(), 0u);
    EXPECT_FALSE(chip.busy());
}

TEST_F(FlashRun, ABytePolledAsTheBusyAnswerGetsTheLongerWait)
{
    // The AT90S2313 answers 7F while a FLASH byte is written, so a 7F cannot
    // be polled: on a chip that writes slower than nominal only the longer wait
    // keeps the next byte from arriving while the chip is still busy.
    sim::AvrTarget& chip = connected("AT90S2313");
    chip.faults().busy_time_factor = 1.8;
    // 3C is the probe: sent while the chip is still busy with 7F, it would be lost and counted in
    // ignored_writes.
    select_file("f.hex", lines({hex_record(0x0000, 0, {0x7F, 0x3C}), kEndRecord}));
    EXPECT_EQ(program_file(s), 0) << s.ErrorText;
    EXPECT_EQ(chip.flash()[0], 0x7F);
    EXPECT_EQ(chip.flash()[1], 0x3C);
    EXPECT_EQ(chip.ignored_writes(), 0u);
}

TEST_F(FlashRun, AByteBeyondTheFlashEndsThePassWithTheBytesBeforeItWritten)
{
    sim::AvrTarget& chip = connected("AT90S2313");  // 1024 words
    // 1024 words are 2048 bytes, so 07FC to 07FF take the first four bytes and the fifth falls on
    // byte 0800, which is word 0400 in the message.
    select_file("f.hex", lines({hex_record(0x07FC, 0, {1, 2, 3, 4, 5, 6}), kEndRecord}));
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Out of memory: 0400\n");
    EXPECT_EQ(std::vector<uint8_t>(chip.flash().end() - 4, chip.flash().end()),
              (std::vector<uint8_t>{1, 2, 3, 4}));

    connected("ATmega8");  // 4096 words
    // 4096 words end at byte 1FFF; the third byte falls on 2000, word 1000.
    select_file("f.hex", lines({hex_record(0x1FFE, 0, {1, 2, 3}), kEndRecord}));
    EXPECT_EQ(program_file(s), 1);
    EXPECT_EQ(s.ErrorText, "Out of memory: 1000\n");
}

TEST_F(FlashRun, WritingOverProgrammedFlashFailsAfterThePollLimit)
{
    sim::AvrTarget& chip = connected("AT90S2313");
    chip.flash()[0x24] = 0x00;  // programmed earlier; FLASH only programs 1 to 0
    select_file("f.hex", lines({hex_record(0x0024, 0, {0x55}), kEndRecord}));
    // The time is taken from the bench's clock. The pass has to keep polling for at least 1 s
    // before it gives up, and must end before 2.2 s.
    const uint64_t start = bench.clock().now_ns();
    EXPECT_EQ(program_file(s), 1);
    const uint64_t took = bench.clock().now_ns() - start;
    EXPECT_EQ(s.ErrorText, "Write Error at Adr: 0012  \n\n     Wrote: 55  \n     Read: 00\n");
    EXPECT_GE(took, 1'000'000'000u);
    EXPECT_LT(took, 2'200'000'000u);
}

TEST_F(FlashRun, VerifyMismatchAsksAndGoesOnWithOk)
{
    sim::AvrTarget& chip = connected("AT90S2313");
    // On an erased chip both bytes differ from FF. 0024 is the low byte of word 0012 and 0031 the
    // high byte of word 0018, so the text doesn't tell which half of the word failed.
    select_file("f.hex", lines({hex_record(0x0024, 0, {0x0C}), hex_record(0x0031, 0, {0x94}), kEndRecord}));
    s.VerifyOnly = true;
    ui.answer(MsgAnswer::Ok);
    ui.answer(MsgAnswer::Ok);
    // Going on with OK counts as success: two mismatches, yet the result is 0.
    EXPECT_EQ(program_file(s), 0);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Verify failed at Adr: 0012\n\n     File:    0C\n     Read: FF\n");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(ui.boxes[0].owned);
    EXPECT_EQ(ui.boxes[1].text, "Verify failed at Adr: 0018\n\n     File:    94\n     Read: FF\n");
    EXPECT_EQ(chip.flash(), std::vector<uint8_t>(chip.flash().size(), 0xFF));  // verify never writes
}

TEST_F(FlashRun, CancelAtAMismatchEndsTheVerifyWithResultTwo)
{
    for (const char* part : {"AT90S2313", "ATmega8"}) {
        connected(part);
        ui.boxes.clear();
        // Both bytes differ, so a verify that went on after Cancel would bring up a second box.
        // Result 2 keeps the user's Cancel apart from the errors, which give 1.
        select_file("f.hex", lines({hex_record(0x0000, 0, {0x11, 0x22}), kEndRecord}));
        s.VerifyOnly = true;
        ui.answer(MsgAnswer::Cancel);
        EXPECT_EQ(program_file(s), 2) << part;
        EXPECT_EQ(ui.boxes.size(), 1u) << part;
    }
}

TEST_F(FlashRun, PageModeDataGoingBackToALowerPageAreAllWritten)
{
    sim::AvrTarget& chip = connected("ATmega8");  // 32-word pages: 64 bytes
    std::vector<uint8_t> a(16, 0xA1), b(16, 0xB2), c(16, 0xC3);
    // Page 1 is begun at 0040, left for page 0 and entered again at 0050. The first part must
    // reach the chip when the page changes, and the return to page 1 must not spoil it; a writer
    // that counted on rising addresses would lose data here.
    const FileCase file{"back to page 0 and forth to page 1",
                        lines({hex_record(0x0040, 0, a), hex_record(0x0000, 0, b),
                               hex_record(0x0050, 0, c), kEndRecord}),
                        {{0x0040, a}, {0x0000, b}, {0x0050, c}}};
    select_file("f.hex", file.file);
    ASSERT_EQ(program_file(s), 0);
    EXPECT_EQ(chip.flash(), image_of(file, chip.flash().size()));
}

TEST_F(FlashRun, HexTmpIsLeftAloneByAHexFileWithAnEndRecord)
{
    connected("AT90S2313");
    // The known content shows both a deletion and an overwriting of hex.tmp, which an existence
    // check alone would not.
    write_file(dir.file(kHexTmpFile), "kept");
    select_file("f.hex", lines({hex_record(0, 0, {1}), kEndRecord}));
    ASSERT_EQ(program_file(s), 0);
    EXPECT_EQ(read_file(dir.file(kHexTmpFile)), "kept");
}

} // namespace
} // namespace tavrik::test
