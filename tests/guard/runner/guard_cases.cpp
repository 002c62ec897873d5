/*
 * Lists the guarded cases as products of part, adapter, speed and command, and runs one of them.
 * run_case lets an AccessLog watch the driver that in_cli() selects, then completes the log's
 * digest with the case's name and what was shown. The name tables are indexed by the enums'
 * values, so tables and enums must change together. Names also serve as file names of recorded
 * digests, so renaming a case parts it from its recording.
 */
#include "guard/runner/guard_cases.h"

#include "guard/runner/guard_drivers.h"

#include <iterator>

namespace tavrik::guard {

namespace {

// Names by the enums' values.
constexpr const char* kAdapterNames[] = {"Parallel", "Parallel9x", "Kavix1", "Kavix2"};
// The order must follow Command exactly: two swapped entries would still compile and give cases
// each other's names.
constexpr const char* kCommandNames[] = {
    "Start",
    "Check",
    "ReadSignature",
    "Read",
    "Write",
    "WriteWithEep",
    "Verify",
    "WriteDump",
    "WriteDumpWithEep",
    "VerifyDump",
    "EraseAll",
    "BulkEraseData",
    "WriteLockBits",
    "WriteRcen",
    "SendReceive",
    "DataWindowRead",
    "DataWindowWrite",
    "ResetRun",
    "CheckWithoutChip",
    "VerifyMismatch",
    "ReadLocked",
    "VerifyLocked",
    "WriteWithoutErase",
    "CliCheck",
    "CliSignature",
    "CliReset",
    "CliErase",
    "CliBulkErase",
    "CliRead",
    "CliWrite",
    "CliWriteWithEep",
    "CliVerify",
    "CliWriteDump",
    "CliLockBits",
    "CliRcen",
    "CliSend",
    "CliEeprom",
};
// Checks the count only, and relies on CliEeprom staying the last enumerator: its value 36 plus 1
// matches the 37 names.
static_assert(std::size(kCommandNames) == static_cast<std::size_t>(Command::CliEeprom) + 1);

// The commands every part runs; the tool dialog's lock bits and RCEN only
// where the part has them (the dialog disables the buttons elsewhere, and
// tavrik-cli refuses them).
constexpr Command kEveryPart[] = {
    Command::Start,
    Command::Check,
    Command::ReadSignature,
    Command::Read,
    Command::Write,
    Command::WriteWithEep,
    Command::Verify,
    Command::WriteDump,
    Command::WriteDumpWithEep,
    Command::VerifyDump,
    Command::EraseAll,
    Command::BulkEraseData,
    Command::SendReceive,
    Command::DataWindowRead,
    Command::DataWindowWrite,
    Command::ResetRun,
    Command::CheckWithoutChip,
    Command::VerifyMismatch,
    Command::ReadLocked,
    Command::VerifyLocked,
    Command::WriteWithoutErase,
    Command::CliCheck,
    Command::CliSignature,
    Command::CliReset,
    Command::CliErase,
    Command::CliBulkErase,
    Command::CliRead,
    Command::CliWrite,
    Command::CliWriteWithEep,
    Command::CliVerify,
    Command::CliWriteDump,
    Command::CliSend,
    Command::CliEeprom,
};

// A part with the commands it runs on each adapter at both classic speeds.
struct PartCommands {
    const char* part;
    std::vector<Command> commands;
};

// AT90S1200 gets the 33 common commands plus two for lock bits, ATtiny13 the 33, and AT90S2343
// just its two RCEN commands, 70 in all.
std::vector<PartCommands> part_commands()
{
    std::vector<Command> every(std::begin(kEveryPart), std::end(kEveryPart));
    std::vector<Command> byte_mode = every;
    byte_mode.push_back(Command::WriteLockBits);
    byte_mode.push_back(Command::CliLockBits);
    return {
        {"AT90S1200", byte_mode},                               // byte mode, with lock bits
        {"ATtiny13", every},                                    // page mode
        {"AT90S2343", {Command::WriteRcen, Command::CliRcen}},  // byte mode, with RCEN
    };
}

// Fast timing on three kinds of part: byte mode with data polling, page
// mode with Poll RDY/BSY, page mode with data polling.
constexpr Command kFastCommands[] = {
    Command::Check,      Command::Read,      Command::Write,         Command::WriteWithEep,
    Command::Verify,     Command::BulkEraseData, Command::CheckWithoutChip, Command::WriteWithoutErase,
    Command::CliWrite,   Command::CliVerify,
};
// ATmega8 appears only here, so it has no cases at the classic speeds.
constexpr const char* kFastParts[] = {"AT90S1200", "ATtiny13", "ATmega8"};

} // namespace

// Joins the four fields with '_': AT90S1200, Kavix1, 3 and CliWrite give
// "AT90S1200_Kavix1_High_CliWrite". A level other than 3 or kFastTiming reads "Normal", so a
// further level would need its own word to keep names unique.
std::string GuardCase::name() const
{
    return part + "_" + kAdapterNames[static_cast<int>(adapter)] + "_" +
           (speed_level == kFastTiming ? "Fast" : speed_level == 3 ? "High" : "Normal") + "_" +
           kCommandNames[static_cast<int>(command)];
}

// Holds only while the Cli commands stand together at the end of the enum.
bool GuardCase::in_cli() const { return command >= Command::CliCheck; }

AccessDigest run_case(const GuardCase& c, uint64_t window_from, std::size_t window_count,
                      std::vector<std::string>* window_text)
{
    AccessLog log(window_from, window_count);
    const CaseEnd end = c.in_cli() ? drive_cli(c, log) : drive_window(c, log);
    // finish() needs the end time the driver returns, so the digest can be taken only after the
    // run; name and shown text are filled in afterwards.
    AccessDigest digest = log.finish(end.end_ns);
    digest.name = c.name();
    digest.shown = end.shown;
    if (window_text)
        *window_text = log.window();
    return digest;
}

// The part varies slowest and the command fastest. The classic speeds give 70 x 4 adapters x 2
// speeds = 560 cases, followed by 3 x 4 x 10 = 120 in fast timing.
std::vector<GuardCase> guard_cases()
{
    std::vector<GuardCase> cases;
    for (const auto& p : part_commands())
        for (Adapter a : {Adapter::Parallel, Adapter::Parallel9x, Adapter::Kavix1, Adapter::Kavix2})
            for (int speed : {3, 2})
                for (Command c : p.commands)
                    cases.push_back({p.part, a, speed, c});
    for (const char* part : kFastParts)
        for (Adapter a : {Adapter::Parallel, Adapter::Parallel9x, Adapter::Kavix1, Adapter::Kavix2})
            for (Command c : kFastCommands)
                cases.push_back({part, a, kFastTiming, c});
    return cases;
}

} // namespace tavrik::guard
