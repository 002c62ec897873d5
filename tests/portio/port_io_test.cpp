// The parallel-port backends: which one performs each access, and what
// the program sees when the driver library lacks an export.
#include <gtest/gtest.h>

#include "portio/port_io.h"
#include "support/bench_app.h"

using namespace tavrik;
using sim::DriverState;

TEST(PortBackends, EachRowOfTheSelectionTable)
{
    // Each row pairs the system and driver state with the two flags expected after prepare. No row
    // has both flags set: the 9x family uses port instructions even with the driver present.
    struct Case {
        const char* what;
        OsFamily family;
        DriverState driver;
        bool direct, loaded;
    } cases[] = {
        {"9x family: port instructions", OsFamily::Win9x, DriverState::Present, true, false},
        {"NT family with the driver", OsFamily::NT, DriverState::Present, false, true},
        {"unknown family with the driver", OsFamily::Unknown, DriverState::Present, false, true},
        {"NT family without the driver", OsFamily::NT, DriverState::Absent, false, false},
    };
    for (const auto& c : cases) {
        test::BenchApp app;
        // Family and driver have to be set before prepare, since the backend flags are checked
        // straight after it.
        app.bench.set_os_family(c.family);
        app.bench.set_port_driver(c.driver);
        app.prepare();
        PortAccess& s = app.state;
        EXPECT_EQ(s.DirectPortAccess, c.direct) << c.what;
        EXPECT_EQ(s.PortDriverLoaded, c.loaded) << c.what;
        auto& port = app.bench.parallel(0x378);
        // A baseline is needed because only the growth from here on tells whether the write and
        // the read below used port instructions.
        uint64_t instr = app.bench.port_instructions().accesses();
        s.LptDataImage = 0x0B;
        port_write_data(s);
        uint16_t v = port_read(s);
        if (c.direct || c.loaded) {
            EXPECT_EQ(port.data_register(), 0x0B) << c.what;
            // The low byte of a read is the data register, so it returns what was just written;
            // the upper byte holds the status register and is masked off.
            EXPECT_EQ(v & 0xFF, 0x0B) << c.what;
            EXPECT_EQ(app.bench.port_instructions().accesses() > instr, c.direct) << c.what;
            EXPECT_TRUE(app.ui.boxes.empty()) << c.what;
        } else {
            // Without a backend the write is dropped and the register keeps its initial value.
            EXPECT_EQ(port.data_register(), 0x00) << c.what;
            ASSERT_EQ(app.ui.boxes.size(), 1u) << c.what;  // shown once, not per access
            EXPECT_EQ(app.ui.boxes[0].text, "Error during driver access!");
            EXPECT_EQ(app.ui.boxes[0].caption, "Error");
            EXPECT_FALSE(app.ui.boxes[0].owned);
            // The failed access also ends the dialog with result 1, yet port_write_data and
            // port_read still return to their caller, so code after them goes on running.
            EXPECT_TRUE(app.window().ended());
            EXPECT_EQ(app.window().end_result(), 1);
        }
    }
}

// A 9x-family system that withholds its port instructions: where it says
// why (another program holds the port), the first access says so once and
// the program ends; without a reason the accesses are skipped quietly.
TEST(PortBackends, WithheldPortInstructionsSayWhyWhereTheSystemKnows)
{
    class WithheldOs final : public StdDirectoryOs {
    public:
        explicit WithheldOs(std::string why) : why_(std::move(why)) {}
        OsFamily os_family() override { return OsFamily::Win9x; }
        PortDriverLibrary* load_port_driver(const std::string&) override { return nullptr; }
        PortInstructions* port_instructions() override { return nullptr; }
        std::string direct_port_advice() override { return why_; }

    private:
        std::string why_;
    };
    const std::string held = "The parallel port 0378 is held by another program.";
    for (const std::string& why : {held, std::string()}) {
        test::BenchApp app;
        WithheldOs os(why);
        app.platform.os = &os;
        app.prepare();
        ASSERT_TRUE(app.state.DirectPortAccess);
        app.state.LptDataImage = 0x0B;
        port_write_data(app.state);
        port_read(app.state);
        EXPECT_EQ(app.bench.parallel(0x378).data_register(), 0x00) << why;
        if (why.empty()) {
            EXPECT_TRUE(app.ui.boxes.empty());
            EXPECT_FALSE(app.window().ended());
        } else {
            ASSERT_EQ(app.ui.boxes.size(), 1u);
            EXPECT_EQ(app.ui.boxes[0].text, "Error during driver access!\n\n" + held);
            EXPECT_TRUE(app.window().ended());
        }
    }
}

TEST(PortBackends, DriverWriteReachesTheStatusRegisterWithZero)
{
    test::BenchApp app;
    app.prepare();
    auto& port = app.bench.parallel(0x378);
    app.state.LptDataImage = 0x0B;
    port_write_data(app.state);
    // The driver writes 16 bits starting at the base address: the low byte 0x0B goes to the data
    // register and the zero high byte spills into the status register one address above.
    EXPECT_EQ(port.last_status_write(), 0x00);
    EXPECT_GE(port.status_writes(), 1u);
}

TEST(PortBackends, AckIsBit14OfTheValueRead)
{
    test::BenchApp app("");
    app.prepare();
    // The programming adapter with an empty socket: ACK shows the floating MISO.
    app.bench.set_parallel_adapter(0x378, sim::ParallelAdapterKind::AvrProgramming);
    app.bench.set_floating_miso_high(true);
    // The status register lies one address above the data register and so fills bits 8 to 15 of
    // the value. ACK is its bit 6, which gives bit 8 + 6 = 14.
    EXPECT_TRUE(port_read(app.state) & kReadMiso);
    app.bench.set_floating_miso_high(false);
    EXPECT_FALSE(port_read(app.state) & kReadMiso);
}

TEST(PortBackends, ChangingPortBaseMovesTheNextWrite)
{
    test::BenchApp app;
    app.prepare();
    app.state.LptDataImage = 0x01;
    port_write_data(app.state);
    // PortBase is used anew at each access, so no reopening is needed. The old port keeps its last
    // byte, 0x01, because nothing writes to it any more.
    app.state.PortBase = 0x278;
    app.state.LptDataImage = 0x02;
    port_write_data(app.state);
    EXPECT_EQ(app.bench.parallel(0x378).data_register(), 0x01);
    EXPECT_EQ(app.bench.parallel(0x278).data_register(), 0x02);
}

TEST(PortBackends, ALibraryWithoutOneExportFailsOnlyThatAccess)
{
    for (auto missing : {DriverState::NoReadExport, DriverState::NoWriteExport}) {
        test::BenchApp app;
        app.bench.set_port_driver(missing);
        app.prepare();
        // A library that lacks an export still counts as loaded; the gap shows only when an access
        // asks for that function.
        ASSERT_TRUE(app.state.PortDriverLoaded);
        auto& port = app.bench.parallel(0x378);
        // A marker value: a failed read has to return it and leave it in place, while a working
        // read replaces it.
        app.state.LastPortRead = 0x1234;
        app.state.LptDataImage = 0x08;
        port_write_data(app.state);
        uint16_t v = port_read(app.state);
        if (missing == DriverState::NoReadExport) {
            EXPECT_EQ(port.data_register(), 0x08);
            EXPECT_EQ(v, 0x1234);
            EXPECT_EQ(app.state.LastPortRead, 0x1234);
        } else {
            EXPECT_EQ(port.data_register(), 0x00);
            EXPECT_NE(app.state.LastPortRead, 0x1234);
        }
        // One write and one read were made and just one of them lacks its export, so a single box
        // is expected in both rounds.
        EXPECT_EQ(app.ui.boxes.size(), 1u);
        EXPECT_TRUE(app.window().ended());
        // Looked up by name at every access.
        uint64_t lookups = app.bench.port_driver().lookups();
        port_read(app.state);
        // A read costs exactly one lookup, also in the round where the export is missing, so a
        // failed search is not remembered either.
        EXPECT_EQ(app.bench.port_driver().lookups(), lookups + 1);
    }
}
