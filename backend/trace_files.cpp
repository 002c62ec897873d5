/*
 * Opens the dump and the optional chip log, and keeps the first write error of either for the
 * caller. The open step refuses unsuitable names, opens the streams and creates the recorder last,
 * so a recorder exists only in a fully opened object. Flushing and finishing report through one
 * stored message, which is not cleared once set.
 */
#include "backend/trace_files.h"

#include <cerrno>
#include <cstring>

#include "base/shown_name.h"
#include "platform/text_file.h"

namespace tavrik::backend {

namespace {

std::string open_failure(const std::string& name)
{
    std::string text = "the trace file '" + shown_name(name) + "' cannot be written";
    if (errno != 0)
        text += std::string(": ") + std::strerror(errno);
    return text;
}

// A FIFO there would block the run for ever, a device or a folder is no
// trace file: only a regular file, or a new one, is written. Empty when the
// name may be written.
std::string refused_trace_file(const std::string& name)
{
    if (writable_as_file(name))
        return {};
    return "the trace file '" + shown_name(name) + "' is not a regular file (a FIFO, a device or a folder) and is left as it is";
}

} // namespace

std::string chip_log_name(const std::string& vcd_path)
{
    // Drops the last four characters whatever they are: run.vcd has 7, so 3 are kept and the
    // result is run.chip.txt.
    return vcd_path.substr(0, vcd_path.size() - 4) + ".chip.txt";
}

TraceFiles::Opened TraceFiles::open(const std::string& vcd_path, bool chip_log,
                                    const std::string& comment)
{
    std::unique_ptr<TraceFiles> f(new TraceFiles());
    f->vcd_path_ = vcd_path;
    // Both names are checked before either is opened, so a refused log name leaves an existing
    // dump unemptied.
    for (const std::string& name : {vcd_path, chip_log ? chip_log_name(vcd_path) : std::string()})
        if (std::string refused = name.empty() ? std::string() : refused_trace_file(name); !refused.empty())
            return {nullptr, refused};
    // Cleared so that open_failure cannot add a reason left over from an earlier call.
    errno = 0;
    f->vcd_.open(vcd_path, std::ios::binary | std::ios::trunc);
    if (!f->vcd_)
        return {nullptr, open_failure(vcd_path)};
    if (chip_log) {
        f->chip_log_path_ = chip_log_name(vcd_path);
        errno = 0;
        f->chip_log_.emplace(f->chip_log_path_, std::ios::binary | std::ios::trunc);
        if (!*f->chip_log_)
            return {nullptr, open_failure(f->chip_log_path_)};
    }
    f->recorder_.emplace(f->vcd_, "Tavrik", comment);
    return {std::move(f), {}};
}

TraceFiles::~TraceFiles()
{
    // Without a recorder, after an early return from open, finish would dereference an empty
    // optional.
    if (recorder_)
        finish();
}

std::string TraceFiles::check(std::ostream& out, const std::string& name)
{
    if (failure_.empty() && !out.good())
        failure_ = "the trace file '" + shown_name(name) + "' could not be written completely";
    return failure_;
}

std::string TraceFiles::flush()
{
    vcd_.flush();
    check(vcd_, vcd_path_);
    if (chip_log_) {
        chip_log_->flush();
        check(*chip_log_, chip_log_path_);
    }
    return failure_;
}

std::string TraceFiles::finish()
{
    recorder_->begin(wire::PortKind::Parallel);
    return flush();
}

} // namespace tavrik::backend
