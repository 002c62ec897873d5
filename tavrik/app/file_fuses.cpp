#include "tavrik/app/file_fuses.h"

#include "fuses/fuse_table.h"
#include "tavrik/app/commands.h"

namespace tavrik {

namespace {

constexpr const char* kNotWritten = "fuses and lock byte of the ELF file were not written.\n";

// The file's .fuse bytes (low, high, extended) and .lock byte as a request.
FuseCells requested_cells(const CommandFiles& files)
{
    FuseCells request;
    for (std::size_t i = 0; i < files.fuses.size() && i < 3; ++i)
        request[i] = files.fuses[i];
    if (!files.lock.empty())
        request[static_cast<unsigned>(FuseCell::Lock)] = files.lock[0];
    return request;
}

// The part's fuse table; none (ErrorText set) for a part without one.
const fuses::PartFuses* fuse_part(AppState& s)
{
    const std::string device = s.CurrentDevice ? s.CurrentDevice->name : std::string();
    const fuses::PartFuses* part = fuses::find_part_fuses(device);
    if (!part)
        s.ErrorText = "No fuse bits are known for " + (device.empty() ? std::string("this chip") : device) +
                      ": the " + kNotWritten;
    return part;
}

// Read three times, refused when the change would end serial programming or
// leave the chip without a clock.
bool judge_file_fuses(AppState& s, const CommandFiles& files, FileFusePlan& plan)
{
    const FuseRead before = read_fuse_cells(s, *plan.part);
    if (!before.problem.empty()) {
        s.ErrorText = before.problem + ": the " + kNotWritten;
        return false;
    }
    plan.before = before.values;
    const FuseVerdict verdict = judge_fuse_request(*plan.part, before.values, requested_cells(files), false);
    plan.notes = verdict.notes;
    if (!verdict.refusals.empty()) {
        s.ErrorText.clear();
        for (const FuseVerdict::Refusal& refusal : verdict.refusals)
            s.ErrorText += "Refused: " + refusal.text + "\n";
        s.ErrorText += std::string("The ") + kNotWritten;
        return false;
    }
    plan.to_write = verdict.to_write;
    return true;
}

} // namespace

bool writes_file_fuses(const AppState& s, const CommandFiles& files)
{
    return s.ProgramFusesFromFile && files.elf && !(files.fuses.empty() && files.lock.empty());
}

bool plan_file_fuses(AppState& s, const CommandFiles& files, FileFusePlan& plan, bool after_chip_erase)
{
    plan.part = fuse_part(s);
    if (!plan.part || !judge_file_fuses(s, files, plan))
        return false;
    // A chip erase leaves every lock bit unprogrammed before the write
    // comes to the lock byte.
    if (after_chip_erase && plan.before[static_cast<unsigned>(FuseCell::Lock)])
        plan.before[static_cast<unsigned>(FuseCell::Lock)] = 0xFF;
    return true;
}

// Only changed bytes written, each read back.
bool write_file_fuses(AppState& s, const CommandFiles& files)
{
    if (!writes_file_fuses(s, files))
        return true;
    FileFusePlan plan;
    plan.part = fuse_part(s);
    if (!plan.part)
        return false;
    set_activity_line(s, "writing fuses.....");
    if (!judge_file_fuses(s, files, plan))
        return false;
    const FuseWrite written = write_fuse_cells(s, *plan.part, plan.before, plan.to_write);
    if (!written.problem.empty()) {
        s.ErrorText = written.problem + "\n";
        return false;
    }
    return true;
}

} // namespace tavrik
