// A file rewritten while a Write runs (a build that runs beside Tavrik): the
// command reads each of its files once, before the chip is touched, so the
// chip gets the version that was checked, whole, and never a mix of two.
#include <gtest/gtest.h>

#include <functional>

#include "bench/host/port_access_observer.h"
#include "support/bench_app.h"
#include "support/hex_records.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

// Calls `act` once, at the first port access of the command.
class AtFirstAccess : public sim::PortAccessObserver {
public:
    explicit AtFirstAccess(std::function<void()> act) : act_(std::move(act)) {}
    void parallel_access(const sim::ParallelAccess&) override { once(); }
    void com_call(const sim::ComCallEvent&) override { once(); }

private:
    void once()
    {
        if (act_)
            std::exchange(act_, nullptr)();
    }
    std::function<void()> act_;
};

std::vector<uint8_t> pattern(std::size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

// The same records with a stray character in the data of the third one: a
// run of it breaks off there after writing the records before it.
std::string broken_at_third_record(std::string hex)
{
    std::size_t at = 0;
    for (int line = 0; line < 2; ++line)
        at = hex.find('\n', at) + 1;
    hex[at + 12] = 'G';
    return hex;
}

} // namespace

TEST(ReadOnce, AFileRewrittenAfterTheChecksIsWrittenAsItWasChecked)
{
    struct Case {
        const char* what;
        const char* selected;  // the file chosen in File > Open
        const char* swapped;   // the file rewritten at the first port access
        bool eeprom;           // the swapped file's data go to the EEPROM
    };
    const Case cases[] = {
        {"a FLASH file", "prog.hex", "prog.hex", false},
        {"an EEPROM file", "data.eep", "data.eep", true},
        {"the .eep companion of a FLASH file", "prog.hex", "prog.eep", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::BenchApp app;
        const auto code = pattern(300, 3);
        const auto data = pattern(100, 5);
        const std::string code_hex = test::hex_image(0, code);
        const std::string data_hex = test::hex_image(0, data);
        test::write_file(app.dir.file("prog.hex"), code_hex);
        test::write_file(app.dir.file("prog.eep"), data_hex);
        test::write_file(app.dir.file("data.eep"), data_hex);
        ASSERT_TRUE(app.start());
        app.press(id::kProgramEepAfterHex);
        app.ui.choose_file(app.dir.file(c.selected).string());
        app.press(id::kFileOpen);

        const std::string checked = c.eeprom ? data_hex : code_hex;
        AtFirstAccess swap([&] { test::write_file(app.dir.file(c.swapped), broken_at_third_record(checked)); });
        app.bench.observe_port_accesses(&swap);
        app.press(id::kWrite);
        app.bench.observe_port_accesses(nullptr);

        EXPECT_TRUE(app.boxes().empty()) << app.last_box()->text;
        EXPECT_EQ(app.activity().back(), "OK");
        EXPECT_NE(test::read_file(app.dir.file(c.swapped)), checked);  // the file was rewritten
        const std::vector<uint8_t>& memory = c.eeprom ? app.chip().eeprom() : app.chip().flash();
        const std::vector<uint8_t>& written = c.eeprom ? data : code;
        EXPECT_TRUE(std::equal(written.begin(), written.end(), memory.begin()));
    }
}

TEST(ReadOnce, ADumpRewrittenAfterTheChecksIsWrittenWholeWithItsEeprom)
{
    test::BenchApp app;
    const auto code = pattern(300, 9);
    const auto data = pattern(app.chip().eeprom().size(), 5);
    std::copy(code.begin(), code.end(), app.chip().flash().begin());
    std::copy(data.begin(), data.end(), app.chip().eeprom().begin());
    ASSERT_TRUE(app.start());
    app.press(id::kRead);
    const std::vector<uint8_t> flash = app.chip().flash();
    const std::vector<uint8_t> eeprom = app.chip().eeprom();
    app.bench.insert_target("ATmega8");
    app.bench.connect_parallel(0x378);
    app.press(id::kProgramEepAfterHex);
    app.ui.choose_file(app.dir.file("Readback.txt").string());
    app.press(id::kFileOpen);

    // Cut within its FLASH lines, as a second Read killed half-way by the
    // user would have left it if it wrote in place.
    const std::string dump = test::read_file(app.dir.file("Readback.txt"));
    AtFirstAccess swap([&] { test::write_file(app.dir.file("Readback.txt"), dump.substr(0, dump.size() / 3)); });
    app.bench.observe_port_accesses(&swap);
    app.press(id::kWrite);
    app.bench.observe_port_accesses(nullptr);

    EXPECT_TRUE(app.boxes().empty()) << app.last_box()->text;
    EXPECT_EQ(app.activity().back(), "OK");
    EXPECT_EQ(app.chip().flash(), flash);
    EXPECT_EQ(app.chip().eeprom(), eeprom);
}
