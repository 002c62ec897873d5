// The core on the bench with no window at all: what it does, asks and fails
// at reaches the program only through its Reporter.
#include <string>
#include <vector>

#include "avr/connection.h"
#include "bench_fixture.h"
#include "runs/runs.h"
#include "portio/port_io.h"

namespace tavrik::test {
namespace {

// Keeps what the core reports in lists and counters for the tests to look at. Questions get the
// fixed answer answer_ok, which is Cancel unless a test sets it, and program_ending turns true
// with the first end_program.
class RecordingReporter : public Reporter {
public:
    void activity(const std::string& text) override { activities.push_back(trimmed(text)); }
    void progress(const std::string& text, int32_t address) override
    {
        // rfind with position 0 can match only at the start, so this is a prefix test, made on
        // each progress text that arrives.
        EXPECT_EQ(trimmed(text).rfind("Contr-Adr: ", 0), 0u) << text;
        addresses.push_back(address);
    }
    void device_id(const std::string& text) override { ids.push_back(text); }
    void connecting() override { ++connections; }
    bool ask(const std::string& text, const std::string&) override
    {
        questions.push_back(text);
        return answer_ok;
    }
    void end_program() override { ++ends; }
    bool program_ending() const override { return ends > 0; }

    std::vector<std::string> activities, ids, questions, errors;
    std::vector<int32_t> addresses;
    int connections = 0;
    int ends = 0;
    bool answer_ok = false;

protected:
    // Only the text is kept here; the count behind errors_reported is the base class's work.
    void show_error(const std::string& text, const std::string& caption) override
    {
        errors.push_back(caption + " " + text);
    }

private:
    static std::string trimmed(const std::string& text)
    {
        // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // result is empty.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

class CoreReports : public BenchFixture {
protected:
    CoreReports()
    {
        // The body runs after BenchFixture is built, so this pointer replaces whatever the fixture
        // had set.
        s.reporter = &recorded;
        s.device_choice = nullptr;  // no device box: the device is always detected
    }

    RecordingReporter recorded;
};

TEST_F(CoreReports, AConnectionReportsItsStartActivityAndTheSignature)
{
    insert("ATmega8");
    connect();
    EXPECT_EQ(recorded.connections, 1);
    ASSERT_FALSE(recorded.activities.empty());
    EXPECT_EQ(recorded.activities.front(), "connecting....");
    ASSERT_FALSE(recorded.ids.empty());
    // Unlike activities, signature texts are stored untrimmed, hence the blank at the end.
    EXPECT_EQ(recorded.ids.back(), "1E9307 ");
    EXPECT_TRUE(recorded.errors.empty());
    EXPECT_EQ(recorded.errors_reported(), 0);
}

TEST_F(CoreReports, AVerifyAsksAtEachMismatchAndTheAnswerDecides)
{
    // Four bytes an erased chip does not hold.
    const std::string file = ":0400000001020304F2\r\n:00000001FF\r\n";
    // A fresh chip reads FF, so the bytes 01 to 04 all differ. Going on asks four times, counts
    // four and returns 0; Cancel stops at the first question with result 2 and a count of 0.
    for (bool go_on : {false, true}) {
        SCOPED_TRACE(go_on ? "answered OK" : "answered Cancel");
        insert("ATmega8");
        connect();
        select_file("four.hex", file);
        recorded.answer_ok = go_on;
        recorded.questions.clear();
        recorded.addresses.clear();
        s.VerifyOnly = true;
        EXPECT_EQ(program_file(s), go_on ? 0 : 2);
        EXPECT_EQ(recorded.questions.size(), go_on ? 4u : 1u);
        EXPECT_EQ(recorded.questions.front().rfind("Verify failed at Adr: 0000", 0), 0u)
            << recorded.questions.front();
        EXPECT_EQ(s.VerifyMismatches, go_on ? 4 : 0);
        // The run's progress came with its address, the first one at 0.
        ASSERT_FALSE(recorded.addresses.empty());
        EXPECT_EQ(recorded.addresses.front(), 0);
    }
}

TEST_F(CoreReports, AnErasedSignatureIsAnErrorCounted)
{
    // A changed copy, so the part list itself keeps the real signature.
    static sim::AvrPartInfo erased = *sim::find_avr_part("ATmega8");
    erased.signature[0] = erased.signature[1] = erased.signature[2] = 0xFF;
    bench.insert_target(erased);
    bench.connect_parallel(0x378);
    EXPECT_EQ(connect_target(s), 1);
    EXPECT_EQ(recorded.errors, std::vector<std::string>{"Warning: Device Code erased!\n\n"});
    EXPECT_EQ(recorded.errors_reported(), 1);
}

// With direct access off and no driver loaded, neither way to the port is open. Two accesses, a
// read and a write, may give just one message and one end_program.
TEST_F(CoreReports, APortThatCannotBeDrivenIsToldOnceAndEndsTheProgram)
{
    s.DirectPortAccess = false;
    s.PortDriverModule = nullptr;
    s.PortDriverLoaded = false;
    port_read(s);
    port_write_value(s, 0);
    ASSERT_EQ(recorded.errors.size(), 1u);
    EXPECT_EQ(recorded.errors[0].rfind("Error Error during driver access!", 0), 0u) << recorded.errors[0];
    EXPECT_EQ(recorded.ends, 1);
}

} // namespace
} // namespace tavrik::test
