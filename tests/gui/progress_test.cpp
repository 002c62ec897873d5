// A run's progress at a glance: the bar below the window's controls shows
// the share of each pass done and, once the pace is known, the time left;
// the activity line keeps its addresses. Idle, the bar is empty.
#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QProgressBar>
#include <QTest>
#include <QPushButton>

#include "gui/progress_row.h"
#include "gui/text_conv.h"
#include "gui_bench.h"
#include "runs/stop_texts.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;
using test::GuiBench;

namespace {

// What the bar showed at each repaint while a command ran.
struct SeenBar {
    int value;
    std::string text;
    bool stop_enabled;
};

std::vector<SeenBar> run_and_watch(GuiBench& b, int command)
{
    std::vector<SeenBar> seen;
    const auto record = b.ui.after_repaint;
    b.ui.after_repaint = [&](const gui::DialogView& v) {
        record(v);
        const gui::ProgressRow* row = b.session->progress();
        if (row->bar()->isEnabled())
            seen.push_back({row->bar()->value(), gui::to_std(row->bar()->text()), row->stop_button()->isEnabled()});
    };
    b.click(command);
    b.ui.after_repaint = record;
    return seen;
}

bool rises_to_the_end(const std::vector<SeenBar>& seen, std::size_t from, std::size_t to)
{
    for (std::size_t i = from + 1; i < to; ++i)
        if (seen[i].value < seen[i - 1].value)
            return false;
    return seen[to - 1].value >= 95;
}

} // namespace

TEST(RunProgress, AWriteShowsEachPassRisingWithTheTimeLeftAndTheAddressesStay)
{
    GuiBench b;
    std::vector<uint8_t> code(4096);
    for (std::size_t i = 0; i < code.size(); ++i)
        code[i] = static_cast<uint8_t>(i * 3 + 1);
    test::write_file(b.dir.file("big.hex"), test::hex_file(code));
    ASSERT_TRUE(b.start());
    b.ui.file_dialog_hook = [&](QFileDialog&) { return std::optional<std::string>(b.dir.file("big.hex").string()); };
    b.choose(id::kFileOpen);
    const gui::ProgressRow* row = b.session->progress();
    EXPECT_FALSE(row->bar()->isEnabled());
    EXPECT_FALSE(row->stop_button()->isEnabled());

    b.activity.clear();
    const auto seen = run_and_watch(b, id::kWrite);
    EXPECT_TRUE(b.boxes.empty()) << b.last_box()->text;
    ASSERT_GT(seen.size(), 10u);
    // The write pass, then the verify pass of the page-mode part: each
    // starts low again and rises to its end.
    std::size_t restart = 0;
    for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i].value + 50 < seen[i - 1].value)
            restart = i;
    ASSERT_GT(restart, 0u) << "one pass only";
    EXPECT_TRUE(rises_to_the_end(seen, 0, restart));
    EXPECT_TRUE(rises_to_the_end(seen, restart, seen.size()));
    for (const auto& s : seen) {
        EXPECT_LE(s.value, 100);
        EXPECT_EQ(s.text.rfind(std::to_string(s.value) + " %", 0), 0u) << s.text;
        EXPECT_TRUE(s.stop_enabled);
    }
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const SeenBar& s) {
        return s.text.find(":") != std::string::npos && s.text.size() > 5 &&
               s.text.substr(s.text.size() - 5) == " left";
    })) << "the time left was never shown";
    // The activity line still shows the program's own addresses.
    const auto texts = b.activity_texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("Contr-Adr: ", 0) == 0; }));

    // Idle again: the bar is empty.
    EXPECT_FALSE(row->bar()->isEnabled());
    EXPECT_EQ(row->bar()->value(), row->bar()->minimum() - 1);  // reset
    EXPECT_FALSE(row->stop_button()->isEnabled());
}

TEST(RunProgress, TheTimeLeftIsToldFromThePaceSoFar)
{
    struct Case {
        int32_t address, end;
        uint32_t elapsed_ms;
        int percent;
        std::optional<int> seconds_left;
        const char* shown;
    } cases[] = {
        {0, 100, 5000, 0, std::nullopt, ""},       // nothing done yet: no pace
        {50, 100, 900, 50, std::nullopt, ""},      // less than a second gone
        {25, 100, 10000, 25, 30, "0:30 left"},
        {1, 3, 1000, 33, 2, "0:02 left"},
        {10, 1000, 10000, 1, 990, "16:30 left"},
        {120, 100, 2000, 100, 0, "0:00 left"},     // beyond the end counts as the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const RunProgress p = run_progress(c.address, c.end, c.elapsed_ms);
        EXPECT_EQ(p.percent, c.percent);
        EXPECT_EQ(p.seconds_left, c.seconds_left);
        EXPECT_EQ(gui::to_std(gui::time_left_text(p)), c.shown);
    }
}

namespace {

// Presses Stop at the first repaint during a pass at which `now` holds;
// whether it was pressed.
bool stop_when(GuiBench& b, int command, const std::function<bool(const QProgressBar&)>& now)
{
    bool pressed = false;
    const auto record = b.ui.after_repaint;
    b.ui.after_repaint = [&](const gui::DialogView& v) {
        record(v);
        const gui::ProgressRow* row = b.session->progress();
        if (!pressed && row->bar()->isEnabled() && now(*row->bar())) {
            pressed = true;
            QTest::mouseClick(row->stop_button(), Qt::LeftButton);
        }
    };
    b.click(command);
    b.ui.after_repaint = record;
    return pressed;
}

// Presses Stop once the bar has passed `percent` of the first pass.
bool stop_at(GuiBench& b, int command, int percent)
{
    return stop_when(b, command, [percent](const QProgressBar& bar) { return bar.value() >= percent; });
}

std::vector<uint8_t> counting_code(std::size_t size)
{
    std::vector<uint8_t> code(size);
    for (std::size_t i = 0; i < size; ++i)
        code[i] = static_cast<uint8_t>(i * 5 + 2);
    return code;
}

} // namespace

TEST(StopButton, EndsAWriteBetweenTwoPagesOrBytesAndSaysWhatTheChipHolds)
{
    struct Case {
        const char* part;
        bool erase;
        std::size_t unit;  // what the write goes by: a page, or a byte
    } cases[] = {
        {"ATmega8", true, 64},     // page mode, 32 words a page
        {"AT90S2313", true, 1},    // byte mode
        {"ATmega8", false, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + (c.erase ? " erased" : " not erased"));
        GuiBench b(c.part);
        const auto code = counting_code(2048);
        test::write_file(b.dir.file("big.hex"), test::hex_file(code));
        ASSERT_TRUE(b.start());
        b.ui.file_dialog_hook = [&](QFileDialog&) { return std::optional<std::string>(b.dir.file("big.hex").string()); };
        b.choose(id::kFileOpen);
        if (!c.erase)
            b.click(id::kEraseBeforeWrite);
        std::fill(b.chip().flash().begin(), b.chip().flash().end(), 0xFF);
        std::fill(b.chip().eeprom().begin(), b.chip().eeprom().end(), 0x5A);

        ASSERT_TRUE(stop_at(b, id::kWrite, 40));
        ASSERT_EQ(b.boxes.size(), 1u);
        const std::string& said = b.boxes[0].text;
        EXPECT_EQ(b.boxes[0].caption, "Stopped");
        const std::string rest = c.erase ? std::string("; the rest is erased.") + kStoppedEepromErasedText
                                         : "; the rest is as it was.";
        ASSERT_EQ(said.rfind("FLASH written up to 0x", 0), 0u) << said;
        ASSERT_EQ(said.size(), std::string("FLASH written up to 0x0000").size() + rest.size()) << said;
        EXPECT_EQ(said.substr(said.size() - rest.size()), rest);
        const std::size_t last = std::stoul(said.substr(22, 4), nullptr, 16);
        // It stopped between two pages (bytes), past 40 % and well before the end.
        EXPECT_EQ((last + 1) % c.unit, 0u) << said;
        EXPECT_GT(last, code.size() * 3 / 10);
        EXPECT_LT(last + 1, code.size());
        // The chip holds what the box says.
        for (std::size_t i = 0; i <= last; ++i)
            ASSERT_EQ(b.chip().flash()[i], code[i]) << "byte " << i;
        for (std::size_t i = last + 1; i < code.size(); ++i)
            ASSERT_EQ(b.chip().flash()[i], 0xFF) << "byte " << i;
        if (c.erase) {
            for (std::size_t i = 0; i < b.chip().eeprom().size(); ++i)
                ASSERT_EQ(b.chip().eeprom()[i], 0xFF) << "EEPROM byte " << i;
        }
        EXPECT_FALSE(b.session->progress()->stop_button()->isEnabled());
        EXPECT_FALSE(b.session->progress()->stop_pressed());

        // The next write runs to its end.
        b.boxes.clear();
        b.click(id::kWrite);
        EXPECT_TRUE(b.boxes.empty()) << b.last_box()->text;
        for (std::size_t i = 0; i < code.size(); ++i)
            ASSERT_EQ(b.chip().flash()[i], code[i]) << "byte " << i;
    }
}

TEST(StopButton, EndsAReadAndKeepsTheReadbackOfBefore)
{
    GuiBench b;
    ASSERT_TRUE(b.start());
    b.click(id::kRead);
    const std::string before = test::read_file(b.dir.file("Readback.txt"));
    ASSERT_FALSE(before.empty());

    b.chip().flash()[0] = 0x12;  // the chip has changed since
    b.activity.clear();
    ASSERT_TRUE(stop_at(b, id::kRead, 30));
    ASSERT_NE(b.last_box(), nullptr);
    EXPECT_EQ(b.last_box()->caption, "Stopped");
    EXPECT_EQ(b.last_box()->text, "Read stopped: Readback.txt was not replaced.\n");
    EXPECT_EQ(test::read_file(b.dir.file("Readback.txt")), before);
    const auto texts = b.activity_texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Readback.txt saved"), texts.end());
}

namespace {

// The byte address a stop box shows between `start` and `end`; nothing when
// the text is not of that form.
std::optional<std::size_t> shown_address(const std::string& said, const std::string& start, const std::string& end)
{
    const std::size_t digits = 4;
    if (said.size() != start.size() + 2 + digits + end.size() || said.rfind(start + "0x", 0) != 0 ||
        said.substr(said.size() - end.size()) != end)
        return std::nullopt;
    return std::stoul(said.substr(start.size() + 2, digits), nullptr, 16);
}

// EEPROM data that is neither 0x00 nor 0xFF anywhere.
std::vector<uint8_t> eeprom_data(std::size_t size)
{
    std::vector<uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(0x10 + i % 0xE0);
    return data;
}

bool any_ok_shown(const GuiBench& b)
{
    const auto texts = b.activity_texts();
    return std::find(texts.begin(), texts.end(), "OK") != texts.end();
}

} // namespace

TEST(StopButton, EndsTheEepromPassOfAWriteBetweenTwoBytesAndSaysWhatTheChipHolds)
{
    struct Case {
        const char* what;
        bool eeprom_file;  // fw.eep written alone, its EEPROM erased first, not fw.hex with it
        bool fast;
        bool erasing;  // stopped while the pass erases the EEPROM, not while it writes it
        const char* start;
        const char* end;
    } cases[] = {
        {"erasing", false, false, true, "FLASH written; EEPROM erased up to ", "; the rest is as it was."},
        {"writing", false, false, false, "FLASH written; EEPROM written up to ", "; the rest is erased."},
        // Fast timing leaves the bytes the file gives to the write: beyond the stop they are as they were.
        {"writing, fast", false, true, false, "FLASH written; EEPROM written up to ",
         "; the rest is erased but for the bytes the file gives, which are as they were."},
        {"fw.eep alone", true, false, false, "EEPROM written up to ", "; the rest is erased."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GuiBench b;
        const auto code = counting_code(256);
        const auto data = eeprom_data(256);  // half the ATmega8's EEPROM
        test::write_file(b.dir.file("fw.hex"), test::hex_file(code));
        test::write_file(b.dir.file("fw.eep"), test::hex_file(data));
        ASSERT_TRUE(b.start());
        const char* file = c.eeprom_file ? "fw.eep" : "fw.hex";
        b.ui.file_dialog_hook = [&](QFileDialog&) { return std::optional<std::string>(b.dir.file(file).string()); };
        b.choose(id::kFileOpen);
        if (!c.eeprom_file) {
            b.choose(id::kProgramEepAfterHex);
            b.click(id::kEraseBeforeWrite);  // the chip erase would clear the EEPROM too
        }
        if (c.fast)
            b.choose(id::kSpeedFast);
        std::fill(b.chip().flash().begin(), b.chip().flash().end(), 0xFF);
        auto& eeprom = b.chip().eeprom();
        std::fill(eeprom.begin(), eeprom.end(), 0x00);

        const std::size_t watched = 100;
        b.activity.clear();
        ASSERT_TRUE(stop_when(b, id::kWrite, [&](const QProgressBar&) {
            return eeprom[watched] == (c.erasing ? 0xFF : data[watched]);
        }));
        ASSERT_EQ(b.boxes.size(), 1u);
        EXPECT_EQ(b.boxes[0].caption, "Stopped");
        const std::string& said = b.boxes[0].text;
        const auto last = shown_address(said, c.start, c.end);
        ASSERT_TRUE(last) << said;
        EXPECT_GE(*last, watched);
        EXPECT_LT(*last + 1, c.erasing ? eeprom.size() : data.size());
        EXPECT_FALSE(any_ok_shown(b));

        // The chip holds what the box says: the whole FLASH (unless fw.eep is written alone), and
        // the EEPROM so far.
        for (std::size_t i = 0; i < code.size(); ++i)
            ASSERT_EQ(b.chip().flash()[i], c.eeprom_file ? 0xFF : code[i]) << "FLASH byte " << i;
        for (std::size_t i = 0; i < eeprom.size(); ++i) {
            uint8_t held = 0xFF;
            if (c.erasing)
                held = i <= *last ? 0xFF : 0x00;
            else if (i <= *last)
                held = data[i];
            else if (i < data.size() && c.fast)
                held = 0x00;
            ASSERT_EQ(eeprom[i], held) << "EEPROM byte " << i;
        }
    }
}

TEST(StopButton, EndsAVerifyBetweenTwoBytesAndClaimsNoWholeVerify)
{
    constexpr std::size_t kNone = ~std::size_t{0};
    struct Case {
        const char* file;
        int command;
        std::size_t differs;  // a FLASH byte that differs before the stop, let pass with OK
        const char* start;
        const char* end;
    } cases[] = {
        {"fw.hex", id::kVerify, kNone, "Verify stopped at ", ": the chip was not changed."},
        {"fw.hex", id::kVerify, 10, "Verify stopped at ",
         ": the chip was not changed.\n1 byte before it differs from the file."},
        {"fw.eep", id::kVerify, kNone, "Verify stopped at EEPROM byte ", ": the chip was not changed."},
        // The verify pass that follows a page-mode write.
        {"fw.hex", id::kWrite, kNone, "FLASH written; verify stopped at ",
         ". The chip erase cleared the EEPROM too, unless EESAVE kept it; nothing was written into it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.command == id::kWrite ? " written" : " verified"));
        GuiBench b;
        const auto code = counting_code(2048);
        const auto data = eeprom_data(256);
        test::write_file(b.dir.file("fw.hex"), test::hex_file(code));
        test::write_file(b.dir.file("fw.eep"), test::hex_file(data));
        ASSERT_TRUE(b.start());
        b.ui.file_dialog_hook = [&](QFileDialog&) { return std::optional<std::string>(b.dir.file(c.file).string()); };
        b.choose(id::kFileOpen);
        auto& flash = b.chip().flash();
        std::copy(code.begin(), code.end(), flash.begin());
        std::copy(data.begin(), data.end(), b.chip().eeprom().begin());
        if (c.differs != kNone)
            flash[c.differs] ^= 0x01;
        const auto flash_before = flash;
        const auto eeprom_before = b.chip().eeprom();
        const bool eeprom_file = std::string(c.file) == "fw.eep";
        const std::size_t size = eeprom_file ? data.size() : code.size();

        b.activity.clear();
        ASSERT_TRUE(stop_when(b, c.command, [&](const QProgressBar& bar) {
            // A write is stopped in its verify pass, once the FLASH is written
            // (the bar still full from the write pass is not yet the verify's).
            return bar.value() >= 40 && bar.value() < 90 &&
                   (c.command != id::kWrite || flash[code.size() - 1] == code.back());
        }));
        ASSERT_NE(b.last_box(), nullptr);
        EXPECT_EQ(b.last_box()->caption, "Stopped");
        EXPECT_EQ(b.boxes.size(), c.differs == kNone ? 1u : 2u);  // the mismatch's box, no summary
        const auto at = shown_address(b.last_box()->text, c.start, c.end);
        ASSERT_TRUE(at) << b.last_box()->text;
        EXPECT_GT(*at, size * 3 / 10);
        EXPECT_LT(*at, size);
        EXPECT_FALSE(any_ok_shown(b));
        if (c.command == id::kVerify) {
            EXPECT_EQ(flash, flash_before);
            EXPECT_EQ(b.chip().eeprom(), eeprom_before);
        } else {
            EXPECT_TRUE(std::equal(code.begin(), code.end(), flash.begin()));
        }
    }
}
