// Connecting to the target on the bench: the judgements, the
// resynchronisation and the four outcomes.
#include <gtest/gtest.h>

#include <algorithm>

#include "avr/connection.h"
#include "support/bench_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

// Counts the instructions that begin with AC 53, the programming enable. One that is clocked in
// while the target is out of step arrives shifted and is not counted.
int count_enables(sim::Bench& bench)
{
    auto seen = test::instructions_seen(bench);
    return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                          [](const std::string& i) { return i.rfind("AC 53", 0) == 0; }));
}

// Rising SCK edges the target saw (the trace must log lines): 32 per
// instruction and one per resynchronisation pulse.
int count_sck_rising(sim::Bench& bench)
{
    int n = 0;
    // The length is tested first: size() is unsigned, and on an entry shorter than five characters
    // size() - 5 would wrap round.
    for (const auto& e : bench.tracer().entries())
        n += e.size() > 5 && e.compare(e.size() - 5, 5, "SCK 1") == 0 ? 1 : 0;
    return n;
}

int count_in_trace(sim::Bench& bench, const std::string& what)
{
    int n = 0;
    for (const auto& e : bench.tracer().entries())
        n += e.find(what) != std::string::npos ? 1 : 0;
    return n;
}

// A bench app that is started before the trace is switched on, so the counts in the tests leave
// out the reset pulse of the start-up.
struct Connected {
    explicit Connected(const std::string& part = "ATmega8") : app(part)
    {
        app.start();
        app.bench.enable_trace(true);
    }
    // connect_target returns 0 for an accepted target, 1 for a failure and 2 for a locked one.
    // With autodetection off the device code is ignored, which turns several of these failures
    // into 0.
    int connect(bool autodetect = true)
    {
        app.state.IgnoreDeviceCode = !autodetect;
        return connect_target(app.state);
    }
    test::BenchApp app;
};

} // namespace

TEST(ConnectTarget, ListedTargetAnsweringAtOnce)
{
    Connected c;
    EXPECT_EQ(c.connect(), 0);
    EXPECT_EQ(test::instructions_seen(c.app.bench).size(), 4u);  // one enable, three signature reads
    EXPECT_EQ(c.app.state.DeviceIdText, "1E9307 ");
    EXPECT_EQ(c.app.window().text(id::kDevId), "1E9307 ");
    EXPECT_EQ(c.app.window().text(id::kDeviceBox), "ATmega8/8A");
    EXPECT_TRUE(c.app.state.DeviceFound);
    EXPECT_EQ(c.app.state.FlashWords, 4096);
    EXPECT_TRUE(c.app.state.PageMode);
    EXPECT_EQ(c.app.state.DeviceInfoText,
              "Vendor Code: 1E\nPart Family: 93\nPart Number: 07\nEcho 53 received");
    EXPECT_EQ(test::trim_right(c.app.activity().back()), "connecting....");
}

TEST(ConnectTarget, ClassicPartIdTextAndByteModeEntry)
{
    Connected c("AT90S2313");
    EXPECT_EQ(c.connect(), 0);
    EXPECT_EQ(c.app.state.DeviceIdText, "1E9101 ");
    EXPECT_FALSE(c.app.state.PageMode);
    EXPECT_EQ(c.app.state.FlashWords, 1024);
    EXPECT_EQ(c.app.state.EepromBytes, 128);
}

TEST(ConnectTarget, OutOfStepTargetIsBroughtBackBySckPulsesAtEveryOffset)
{
    struct Case {
        const char* part;
        const char* id;
    } cases[] = {{"ATmega8", "1E9307 "}, {"AT90S2313", "1E9101 "}};
    for (const auto& k : cases) {
        for (int stray_edges = 0; stray_edges < 32; ++stray_edges) {
            Connected c(k.part);
            c.app.chip().faults().out_of_step_bits = stray_edges;
            EXPECT_EQ(c.connect(), 0) << k.part << " " << stray_edges;
            EXPECT_TRUE(c.app.state.EchoReceived) << k.part << " " << stray_edges;
            // Only one enable was framed right: the first one in step, or the one
            // after the resynchronisation.
            EXPECT_EQ(count_enables(c.app.bench), 1) << k.part << " " << stray_edges;
            EXPECT_EQ(c.app.state.DeviceIdText, k.id) << k.part << " " << stray_edges;
        }
    }
}

// What the target decoded as an instruction that writes or erases, also
// where it was ignored (busy or locked).
std::vector<std::string> writes_decoded(sim::Bench& bench)
{
    std::vector<std::string> out;
    for (const auto& e : bench.tracer().entries())
        for (const char* what : {"Write", "Load Program Memory", "Chip Erase", "ignored: busy",
                                 "ignored: locked", "ignored: fuses locked"})
            if (e.find(what) != std::string::npos) {
                out.push_back(e);
                break;
            }
    return out;
}

TEST(ConnectTarget, AFailedConnectionLeavesTheChipAsItWasAtEveryOffset)
{
    // A chip that took the first enable goes on decoding the retries; slipped
    // by the SCK pulses they pass it at every bit offset. None may read as a
    // write, an erase or a lock or fuse instruction.
    for (const char* part : {"AT90S2313", "ATmega8"}) {
        for (auto fault : {sim::MisoFault::StuckLow, sim::MisoFault::StuckHigh}) {
            for (int stray_edges = 0; stray_edges < 32; ++stray_edges) {
                Connected c(part);
                sim::AvrTarget& chip = c.app.chip();
                for (std::size_t i = 0; i < chip.flash().size(); ++i)
                    chip.flash()[i] = static_cast<uint8_t>(i * 7 + 3);
                for (std::size_t i = 0; i < chip.eeprom().size(); ++i)
                    chip.eeprom()[i] = static_cast<uint8_t>(i * 5 + 1);
                const auto flash = chip.flash();
                const auto eeprom = chip.eeprom();
                chip.faults().miso = fault;
                chip.faults().out_of_step_bits = stray_edges;
                const std::string what = std::string(part) + (fault == sim::MisoFault::StuckLow ? " low " : " high ") +
                                         std::to_string(stray_edges);
                EXPECT_EQ(c.connect(), 1) << what;
                EXPECT_EQ(c.app.state.ErrorText.rfind("No Connection!\n\n", 0), 0u) << what;
                EXPECT_EQ(writes_decoded(c.app.bench), std::vector<std::string>()) << what;
                EXPECT_TRUE(chip.flash() == flash) << what;
                EXPECT_TRUE(chip.eeprom() == eeprom) << what;
                EXPECT_EQ(chip.lock_bits(), 0xFF) << what;
                const sim::AvrTarget fresh(chip.part(), c.app.bench.clock());
                EXPECT_EQ(chip.fuse_low(), fresh.fuse_low()) << what;
                EXPECT_EQ(chip.fuse_high(), fresh.fuse_high()) << what;
                EXPECT_EQ(chip.fuse_ext(), fresh.fuse_ext()) << what;
            }
        }
    }
}

TEST(ConnectTarget, AFailedConnectionWritesNothingOnAnyPartOrComAdapter)
{
    // A chip in step takes the first enable; the 35 retries after it, each
    // slipped by one more bit, then pass it at every offset. Every part knows
    // its own set of instructions, and a Kavix2 keeps MOSI high between bits.
    for (const auto& part : sim::avr_parts()) {
        Connected c(std::string(part.name));
        c.app.chip().faults().miso = sim::MisoFault::StuckLow;
        EXPECT_EQ(c.connect(), 1) << part.name;
        EXPECT_EQ(writes_decoded(c.app.bench), std::vector<std::string>()) << part.name;
    }
    for (auto adapter : {sim::ComAdapter::Kavix1, sim::ComAdapter::Kavix2}) {
        Connected c("AT90S2313");
        c.app.use_com(2, adapter);
        c.app.chip().faults().miso = sim::MisoFault::StuckHigh;
        EXPECT_EQ(c.connect(), 1) << c.app.state.ErrorText;
        EXPECT_EQ(c.app.state.ErrorText.rfind("No Connection!", 0), 0u) << c.app.state.ErrorText;
        EXPECT_EQ(writes_decoded(c.app.bench), std::vector<std::string>());
    }
}

TEST(ConnectTarget, StuckMisoEndsInNoConnectionAfterTheWholeRetrySequence)
{
    struct Case {
        sim::MisoFault fault;
        const char* bytes;
    } cases[] = {{sim::MisoFault::StuckLow, "00"}, {sim::MisoFault::StuckHigh, "FF"}};
    for (const auto& k : cases) {
        for (bool step_down : {false, true}) {
            SCOPED_TRACE(step_down ? "stepping down" : "not stepping down");
            Connected c;
            c.app.state.StepDown = step_down;
            c.app.bench.tracer().enable_lines(true);
            c.app.chip().faults().miso = k.fault;
            EXPECT_EQ(c.connect(), 1);
            std::string b = k.bytes;
            const std::string text = "No Connection!\n\nVendor Code: " + b + "\nPart Family: " + b +
                                     "\nPart Number: " + b + "\nNo echo 53 received";
            EXPECT_EQ(c.app.state.ErrorText.substr(0, text.size()), text);
            EXPECT_EQ(c.app.state.ErrorText.find("try --rescue-clock") != std::string::npos, step_down);
            // Two enables and the signature, then two rounds of 35 enables with a pulse after each,
            // and the enable after the long pulse: 73 enables in all. Stepping down adds one short
            // pulse and one enable at each slower speed.
            const int slower = step_down ? c.app.state.SpeedLevel - kSlowestSpeed : 0;
            EXPECT_EQ(count_sck_rising(c.app.bench), 32 + 96 + 32 + 35 * 33 + 32 + 35 * 33 + 32 * slower);
            EXPECT_EQ(count_in_trace(c.app.bench, "RESET high"), 4 + slower);
            EXPECT_EQ(c.app.state.SteppedDownFrom, std::nullopt) << "the chosen speed kept";
        }
    }
}

TEST(ConnectTarget, StuckMisoWithAutodetectionOffIsAccepted)
{
    Connected c;
    c.app.bench.tracer().enable_lines(true);
    c.app.chip().faults().miso = sim::MisoFault::StuckLow;
    EXPECT_EQ(c.connect(false), 0);
    const int slower = c.app.state.SpeedLevel - kSlowestSpeed;  // one enable at each slower speed
    EXPECT_EQ(count_sck_rising(c.app.bench), 32 + 96 + 32 + 35 * 33 + 32 + 35 * 33 + 32 * slower + 32 + 96);
    EXPECT_EQ(count_in_trace(c.app.bench, "RESET high"), 6 + slower);
}

TEST(ConnectTarget, LockedClassicPartIsReportedLocked)
{
    Connected c("AT90S2313");
    c.app.chip().set_lock_bits(0xFC);  // LB1 and LB2 programmed
    EXPECT_EQ(c.connect(), 2);
    EXPECT_EQ(c.app.state.ErrorText.rfind("Device locked!\n\n", 0), 0u);
    EXPECT_NE(c.app.state.ErrorText.find("Part Family: 01\n"), std::string::npos);
    // With both lock bits programmed the part answers the three signature reads with 00, 01 and 02
    // in place of its real 1E, 91 and 01.
    EXPECT_EQ(c.app.state.DeviceIdText, "000102 ");

    Connected off("AT90S2313");
    off.app.chip().set_lock_bits(0xFC);
    EXPECT_EQ(off.connect(false), 0);
}

TEST(ConnectTarget, FamilyCodeMissingFromTheListIsUnknownUnlessAutodetectionIsOff)
{
    for (bool autodetect : {true, false}) {
        Connected c("ATmega32");
        // A device list without the ATmega32.
        std::string list = test::read_file(c.app.dir.file("tavrik.ini"));
        auto at = list.find("ATmega32/32A\t");
        ASSERT_NE(at, std::string::npos);
        list.erase(at, list.find('\n', at) - at + 1);
        test::write_file(c.app.dir.file("tavrik.ini"), list);
        if (autodetect) {
            EXPECT_EQ(c.connect(), 1);
            EXPECT_EQ(c.app.state.ErrorText.rfind("Unknown Device Code!\n\nVendor Code: 1E\nPart Family: 95\n", 0),
                      0u);
            EXPECT_EQ(test::instructions_seen(c.app.bench).size(), 4u);  // judged at once
        } else {
            EXPECT_EQ(c.connect(false), 0);
        }
    }
}

TEST(ConnectTarget, DetectionFailureOnAComPortStopsBeforeAnyLine)
{
    Connected c;
    c.app.bench.set_com_port(3, sim::ComPortState::Present);
    c.app.use_com(3);
    EXPECT_EQ(c.connect(), 1);
    EXPECT_EQ(c.app.state.ErrorText, "No Adaptor found at COM3\n");
    EXPECT_TRUE(test::instructions_seen(c.app.bench).empty());
}

TEST(ConnectTarget, ErasedSignatureWithAGoodEchoWarnsAndFails)
{
    // An ATmega8 whose signature bytes read erased.
    static sim::AvrPartInfo erased = *sim::find_avr_part("ATmega8");
    // The changes are made to a static copy, so the parts table keeps its signature and the copy
    // outlives both apps.
    erased.signature[0] = erased.signature[1] = erased.signature[2] = 0xFF;
    Connected c;
    c.app.bench.insert_target(erased);
    c.app.bench.connect_parallel(0x378);
    EXPECT_EQ(c.connect(), 1);
    ASSERT_EQ(c.app.boxes().size(), 1u);
    EXPECT_EQ(c.app.boxes()[0].text, "Device Code erased!\n\n");
    EXPECT_EQ(c.app.boxes()[0].caption, "Warning:");
    EXPECT_FALSE(c.app.boxes()[0].owned);
    // The box gives the bare warning, while ErrorText carries the signature and the echo as well.
    // The good echo separates this case from a MISO line stuck high, where the bytes are FF too
    // but the error is 'No Connection!'.
    EXPECT_EQ(c.app.state.ErrorText,
              "Device Code erased!\n\nVendor Code: FF\nPart Family: FF\nPart Number: FF\nEcho 53 received");

    Connected off;
    off.app.bench.insert_target(erased);
    off.app.bench.connect_parallel(0x378);
    EXPECT_EQ(off.connect(false), 0);
    EXPECT_TRUE(off.app.boxes().empty());
}
