#include "tavrik/app/file_fuses.h"

#include "fuses/fuse_table.h"
#include "runs/fuse_access.h"
#include "tavrik/app/commands.h"

namespace tavrik {

namespace {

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

} // namespace

// Through the fuse guard: read three times, refused when the change would end
// serial programming or leave the chip without a clock, only changed bytes
// written, each read back.
bool write_file_fuses(AppState& s, const CommandFiles& files)
{
    if (!s.ProgramFusesFromFile || !files.elf || (files.fuses.empty() && files.lock.empty()))
        return true;
    const std::string device = s.CurrentDevice ? s.CurrentDevice->name : std::string();
    const fuses::PartFuses* part = fuses::find_part_fuses(device);
    if (!part) {
        s.ErrorText = "No fuse bits are known for " + (device.empty() ? std::string("this chip") : device) +
                      ": the fuses and lock byte of the ELF file were not written.\n";
        return false;
    }
    set_activity_line(s, "writing fuses.....");
    const FuseRead before = read_fuse_cells(s, *part);
    if (!before.problem.empty()) {
        s.ErrorText = before.problem + ": the fuses and lock byte of the ELF file were not written.\n";
        return false;
    }
    const FuseVerdict verdict = judge_fuse_request(*part, before.values, requested_cells(files), false);
    if (!verdict.refusals.empty()) {
        s.ErrorText.clear();
        for (const FuseVerdict::Refusal& refusal : verdict.refusals)
            s.ErrorText += "Refused: " + refusal.text + "\n";
        s.ErrorText += "The fuses and lock byte of the ELF file were not written.\n";
        return false;
    }
    const FuseWrite written = write_fuse_cells(s, *part, before.values, verdict.to_write);
    if (!written.problem.empty()) {
        s.ErrorText = written.problem + "\n";
        return false;
    }
    return true;
}

} // namespace tavrik
