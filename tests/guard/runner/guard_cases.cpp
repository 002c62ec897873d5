#include "guard/runner/guard_cases.h"

#include <iterator>

namespace tavrik::guard {

namespace {

// Names by the enums' values.
constexpr const char* kAdapterNames[] = {"Parallel", "Parallel9x", "Kavix1", "Kavix2"};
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
};
static_assert(std::size(kCommandNames) == static_cast<std::size_t>(Command::WriteWithoutErase) + 1);

// The commands every part runs; the tool dialog's lock bits and RCEN only
// where the part has them (the dialog disables the buttons elsewhere).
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
};

struct PartCommands {
    const char* part;
    std::vector<Command> commands;
};

std::vector<PartCommands> part_commands()
{
    std::vector<Command> every(std::begin(kEveryPart), std::end(kEveryPart));
    std::vector<Command> byte_mode = every;
    byte_mode.push_back(Command::WriteLockBits);
    return {
        {"AT90S1200", byte_mode},             // byte mode, with lock bits
        {"ATtiny13", every},                  // page mode
        {"AT90S2343", {Command::WriteRcen}},  // byte mode, with RCEN
    };
}

} // namespace

std::string GuardCase::name() const
{
    return part + "_" + kAdapterNames[static_cast<int>(adapter)] + "_" +
           (speed_level == 3 ? "High" : "Normal") + "_" + kCommandNames[static_cast<int>(command)];
}

std::vector<GuardCase> guard_cases()
{
    std::vector<GuardCase> cases;
    for (const auto& p : part_commands())
        for (Adapter a : {Adapter::Parallel, Adapter::Parallel9x, Adapter::Kavix1, Adapter::Kavix2})
            for (int speed : {3, 2})
                for (Command c : p.commands)
                    cases.push_back({p.part, a, speed, c});
    return cases;
}

} // namespace tavrik::guard
