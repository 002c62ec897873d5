#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "platform/clock.h"
#include "dialog/dialog_model.h"
#include "platform/text_file.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"

using namespace tavrik;

TEST(TextFile, LineFeedsAreStoredAsCrLfAndReadBackAsOne)
{
    test::TempDir dir;
    {
        TextFile f("t.txt", TextFile::Mode::Write);
        ASSERT_TRUE(f.is_open());
        f.write("a\nb");
    }
    EXPECT_EQ(test::read_file("t.txt"), "a\r\nb");
    TextFile f("t.txt", TextFile::Mode::Read);
    EXPECT_EQ(f.get(), 'a');
    EXPECT_EQ(f.get(), '\n');
    EXPECT_EQ(f.get(), 'b');
    EXPECT_EQ(f.get(), -1);
}

TEST(TextFile, CtrlZEndsReadingAndLoneCrStays)
{
    test::TempDir dir;
    // The hex escape stops at z, which is no hex digit, so the file holds five bytes: x, CR, y,
    // 0x1A and z.
    test::write_file("t.txt", std::string("x\ry\x1Az"));
    TextFile f("t.txt", TextFile::Mode::Read);
    EXPECT_EQ(f.get(), 'x');
    EXPECT_EQ(f.get(), '\r');
    EXPECT_EQ(f.get(), 'y');
    EXPECT_EQ(f.get(), -1);
    EXPECT_EQ(f.get(), -1);
}

TEST(TextFile, WritingBeyondTheEndFillsWithZerosAndReadOnlyRefusesUpdate)
{
    test::TempDir dir;
    {
        TextFile f("t.txt", TextFile::Mode::CreateUpdate);
        f.seek(6);
        f.put('2');
    }
    // The digit is a literal of its own because \02 would be a single octal escape, and the length
    // 7 keeps the constructor from stopping at the first zero.
    EXPECT_EQ(test::read_file("t.txt"), std::string("\0\0\0\0\0\0" "2", 7));
    std::filesystem::permissions("t.txt", std::filesystem::perms::owner_read |
                                              std::filesystem::perms::group_read);
    TextFile ro;
    EXPECT_FALSE(ro.open("t.txt", TextFile::Mode::Update));
    EXPECT_TRUE(ro.open("t.txt", TextFile::Mode::Read));
}

// A fixed-offset field ends at its length, at a line feed (CR LF in the
// file) or at a zero byte, whichever comes first; past the end there is none.
TEST(TextFile, AFieldEndsAtItsLengthALineEndOrAZeroByte)
{
    test::TempDir dir;
    test::write_file("t.txt", std::string("COM10378\r\nAB\0CD", 15));
    TextFile f("t.txt", TextFile::Mode::Read);
    const struct {
        long offset;
        std::size_t max;
        std::optional<std::string> field;
    } cases[] = {
        {0, 4, "COM1"},
        {4, 8, "0378"},
        {10, 8, "AB"},
        {16, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(f.read_field(c.offset, c.max), c.field);
    }
}

TEST(DelayMs, WaitsOnTheVirtualClockAcrossTheTickWrap)
{
    VirtualClock clock;
    // The offset is 16 below 2^32, so a 40 ms wait has to measure its elapsed time across the jump
    // of the tick back to zero.
    clock.set_tick_offset_ms(0xFFFFFFF0u);
    uint64_t before = clock.now_ns();
    delay_ms(clock, 40);
    uint64_t waited = clock.now_ns() - before;
    EXPECT_GE(waited, 39'000'000u);
    EXPECT_LT(waited, 41'000'000u);
    before = clock.now_ns();
    delay_ms(clock, 0);
    EXPECT_EQ(clock.now_ns(), before);
}

// A clock that reads another's tick and waits with the plain loop of reads.
class LoopingClock final : public Clock {
public:
    explicit LoopingClock(VirtualClock& clock) : clock_(&clock) {}
    uint32_t tick_count() override { return clock_->tick_count(); }
    int64_t monotonic_seconds() override { return clock_->monotonic_seconds(); }

private:
    VirtualClock* clock_;
};

TEST(DelayMs, TheVirtualClockEndsItsWaitWhereTheLoopOfTickReadsEnds)
{
    for (uint64_t cost : {1u, 7u, 100u, 333u, 999'999u, 1'000'000u, 1'500'000u}) {
        for (uint64_t start : {0u, 1u, 123'456u, 999'900u, 999'999u, 5'000'000u}) {
            for (uint32_t ms : {1u, 2u, 37u}) {
                SCOPED_TRACE(std::to_string(cost) + " ns a read, start " + std::to_string(start) +
                             " ns, " + std::to_string(ms) + " ms");
                VirtualClock fast(cost), looped(cost);
                fast.set_tick_offset_ms(0xFFFFFFFEu);
                looped.set_tick_offset_ms(0xFFFFFFFEu);
                fast.advance_ns(start);
                looped.advance_ns(start);
                LoopingClock loop(looped);
                delay_ms(fast, ms);
                delay_ms(loop, ms);
                EXPECT_EQ(fast.now_ns(), looped.now_ns());
            }
        }
    }
}

TEST(DialogModel, SortedComboAndFindStringWrapAround)
{
    DialogResource r{1, "t", "f", 8, 10, 10};
    r.controls.push_back({5, ControlKind::DropDownCombo, "", 0, 0, 1, 1, false, false, true});
    DialogModel m(r);
    m.combo_add(5, "ATmega8");
    m.combo_add(5, "AT90S2313");
    m.combo_add(5, "ATmega16");
    ASSERT_EQ(m.control(5).items, (std::vector<std::string>{"AT90S2313", "ATmega16", "ATmega8"}));
    // The search starts after the start index and wraps to the first entry.
    EXPECT_EQ(m.combo_find_string(5, 0, "atmega"), 1);
    // The only match is the start entry itself, which is reached last, after entries 1 and 2 and
    // the wrap.
    EXPECT_EQ(m.combo_find_string(5, 0, "AT90"), 0);
    EXPECT_EQ(m.combo_find_string(5, 0, "xyz"), -1);
}

TEST(TextFile, CloseTellsOfWritesLostOnAFullDisk)
{
    test::TempDir dir;
    TextFile f("t.txt", TextFile::Mode::Write);
    {
        test::DiskFull disk(3);
        // The writes seem to work, as they do into a stream's buffer.
        EXPECT_TRUE(f.write("abcdef"));
        EXPECT_FALSE(f.good());
    }
    EXPECT_FALSE(f.close());
    EXPECT_EQ(test::read_file("t.txt"), "abc");

    TextFile g("u.txt", TextFile::Mode::Write);
    g.write("all\n");
    EXPECT_TRUE(g.close());
    EXPECT_FALSE(g.close());  // nothing open any more
}

TEST(TextFile, RefusesWhatIsNotARegularFile)
{
    test::TempDir dir;
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::filesystem::create_directory("folder");
    std::filesystem::create_symlink("pipe", "link-to-pipe");
    for (const char* name : {"pipe", "folder", "link-to-pipe", "/dev/null"}) {
        for (auto mode : {TextFile::Mode::Read, TextFile::Mode::Update, TextFile::Mode::Write}) {
            TextFile f;
            EXPECT_FALSE(f.open(name, mode)) << name;
            EXPECT_TRUE(f.refused_not_regular()) << name;
        }
        EXPECT_EQ(file_kind(name), FileKind::Other) << name;
    }
    EXPECT_EQ(file_kind("none"), FileKind::Missing);
}

namespace {

// d.txt replaced by a file holding "new" through a completed ReplacingTextFile.
void replace_d_txt_with_new()
{
    ReplacingTextFile r("d.txt");
    ASSERT_TRUE(r.open());
    r.file().write("new\n");
    EXPECT_TRUE(r.commit());
}

} // namespace

TEST(ReplacingTextFile, TheOldFileStaysUntilTheNewOneIsComplete)
{
    test::TempDir dir;
    test::write_file("d.txt", "old");
    {
        ReplacingTextFile r("d.txt");
        ASSERT_TRUE(r.open());
        r.file().write("new\n");
        EXPECT_EQ(test::read_file("d.txt"), "old");
        // Given up without commit: the temporary file goes, the old one stays.
    }
    EXPECT_EQ(test::read_file("d.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists("d.txt.new"));
    {
        ReplacingTextFile r("d.txt");
        ASSERT_TRUE(r.open());
        test::DiskFull disk(2);
        r.file().write("new\n");
        EXPECT_FALSE(r.commit());
    }
    EXPECT_EQ(test::read_file("d.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists("d.txt.new"));
    ASSERT_NO_FATAL_FAILURE(replace_d_txt_with_new());
    EXPECT_EQ(test::read_file("d.txt"), "new\r\n");
    EXPECT_FALSE(std::filesystem::exists("d.txt.new"));
}

TEST(ReplacingTextFile, WhatAKilledRunLeftUnderTheTemporaryNameIsReplacedNotFollowed)
{
    test::TempDir dir;
    test::write_file("d.txt", "old");
    test::write_file("elsewhere.txt", "not ours");
    std::filesystem::create_symlink("elsewhere.txt", "d.txt.new");
    ASSERT_NO_FATAL_FAILURE(replace_d_txt_with_new());
    EXPECT_EQ(test::read_file("elsewhere.txt"), "not ours");
    EXPECT_FALSE(std::filesystem::is_symlink("d.txt"));
    EXPECT_EQ(test::read_file("d.txt"), "new\r\n");

    // A FIFO there is not the program's: it stays, and nothing is replaced.
    ASSERT_EQ(::mkfifo("d.txt.new", 0600), 0);
    ReplacingTextFile r("d.txt");
    EXPECT_FALSE(r.open());
    EXPECT_EQ(std::filesystem::status("d.txt.new").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(test::read_file("d.txt"), "new\r\n");
}

// What the program creates under its own scratch names is created new: a
// link planted there is never followed, whether it was there before or is
// put there by another program while the file is written.
TEST(TextFile, AFreshFileIsCreatedNewAndNeverWrittenThroughALink)
{
    test::TempDir dir;
    test::write_file("notes.txt", "mine");
    std::filesystem::create_symlink("notes.txt", "hex.tmp");
    TextFile f;
    ASSERT_TRUE(f.open("hex.tmp", TextFile::Mode::Fresh));
    EXPECT_TRUE(f.write("data\n"));
    EXPECT_TRUE(f.close());
    EXPECT_EQ(test::read_file("notes.txt"), "mine");
    EXPECT_FALSE(std::filesystem::is_symlink("hex.tmp"));
    EXPECT_EQ(test::read_file("hex.tmp"), "data\r\n");

    // A read-only file keeps its protection; a FIFO is not the program's.
    std::filesystem::permissions("hex.tmp", std::filesystem::perms::owner_read);
    EXPECT_FALSE(f.open("hex.tmp", TextFile::Mode::Fresh));
    EXPECT_EQ(test::read_file("hex.tmp"), "data\r\n");
    ASSERT_EQ(::mkfifo("pipe.tmp", 0600), 0);
    EXPECT_FALSE(f.open("pipe.tmp", TextFile::Mode::Fresh));
    EXPECT_TRUE(f.refused_not_regular());
}

TEST(ReplacingTextFile, ALinkPlantedWhileTheFileIsWrittenIsNeitherWrittenThroughNorPutInPlace)
{
    test::TempDir dir;
    test::write_file("notes.txt", "mine");
    std::atomic<bool> done{false};
    // Plants a link to notes.txt under the temporary name, again and again:
    // as soon as the name is free, and now and then renamed over whatever is
    // there (the file being written, too).
    std::thread swapper([&] {
        for (unsigned n = 0; !done; ++n) {
            std::error_code ec;
            if (n % 64 == 0) {
                std::filesystem::create_symlink("notes.txt", "planted", ec);
                std::filesystem::rename("planted", "d.txt.new", ec);
            } else {
                std::filesystem::create_symlink("notes.txt", "d.txt.new", ec);
            }
        }
    });
    int committed = 0;
    for (int i = 0; i < 3000 && committed < 30; ++i) {
        ReplacingTextFile r("d.txt");
        if (!r.open())
            continue;
        r.file().write("new " + std::to_string(i) + "\n");
        if (r.commit()) {
            ++committed;
            EXPECT_EQ(test::read_file("d.txt"), "new " + std::to_string(i) + "\r\n");
        }
        EXPECT_FALSE(std::filesystem::is_symlink("d.txt")) << i;
    }
    done = true;
    swapper.join();
    EXPECT_EQ(test::read_file("notes.txt"), "mine");
    EXPECT_FALSE(std::filesystem::is_symlink("d.txt"));
    // How often the swapper wins is the scheduler's affair; with it gone, the
    // link it left at the temporary name stands in the way of nothing.
    ReplacingTextFile last("d.txt");
    ASSERT_TRUE(last.open());
    last.file().write("last\n");
    ASSERT_TRUE(last.commit());
    EXPECT_EQ(test::read_file("d.txt"), "last\r\n");
    EXPECT_EQ(test::read_file("notes.txt"), "mine");
}

// Many items at once land where adding them one by one puts them: case
// ignored, each after the equal ones before it, the selection kept on its item.
TEST(DialogModel, AddingManyItemsMatchesAddingThemOneByOne)
{
    DialogResource r{1, "t", "f", 8, 10, 10};
    r.controls.push_back({5, ControlKind::DropDownCombo, "", 0, 0, 1, 1, false, false, true});
    const std::vector<std::string> first{"ATmega8", "at90s2313", "ATtiny12"};
    const std::vector<std::string> more{"ATMEGA8", "AT90S2313", "ATdup", "ATdup", "AT", "zz", "ATmega8"};
    DialogModel one_by_one(r), at_once(r);
    for (const auto& item : first) {
        one_by_one.combo_add(5, item);
        at_once.combo_add(5, item);
    }
    one_by_one.combo_set_cur_sel(5, 1);
    at_once.combo_set_cur_sel(5, 1);
    for (const auto& item : more)
        one_by_one.combo_add(5, item);
    at_once.combo_add_all(5, more);
    EXPECT_EQ(at_once.control(5).items, one_by_one.control(5).items);
    EXPECT_EQ(at_once.combo_cur_sel(5), one_by_one.combo_cur_sel(5));
    EXPECT_EQ(at_once.combo_text(5, at_once.combo_cur_sel(5)), "ATmega8");
}
