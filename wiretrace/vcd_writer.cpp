#include "wiretrace/vcd_writer.h"

namespace tavrik::wire {

namespace {

// Identifier codes are the printable characters from '!' on, one a signal
// while they last, then two.
std::string id_code(std::size_t index)
{
    constexpr std::size_t kCodes = 94;
    std::string id(1, static_cast<char>('!' + index % kCodes));
    if (index >= kCodes)
        id += static_cast<char>('!' + index / kCodes - 1);
    return id;
}

} // namespace

std::size_t VcdWriter::declare(std::string_view name, char initial)
{
    signals_.push_back({std::string(name), id_code(signals_.size()), initial});
    return signals_.size() - 1;
}

void VcdWriter::write_header(std::string_view version, std::string_view comment)
{
    if (header_written_)
        return;
    header_written_ = true;
    std::ostream& o = *out_;
    o << "$version " << version << " $end\n";
    if (!comment.empty())
        o << "$comment " << comment << " $end\n";
    o << "$timescale " << kVcdTickNs << " ns $end\n";
    o << "$scope module tavrik $end\n";
    for (const Signal& s : signals_)
        o << "$var wire 1 " << s.id << ' ' << s.name << " $end\n";
    o << "$upscope $end\n$enddefinitions $end\n";
    o << "#0\n$dumpvars\n";
    for (const Signal& s : signals_)
        o << s.value << s.id << '\n';
    o << "$end\n";
}

void VcdWriter::change(std::size_t signal, char value, uint64_t time_ns)
{
    if (!header_written_ || signal >= signals_.size())
        return;
    Signal& s = signals_[signal];
    if (s.value == value)
        return;
    uint64_t at = time_ns / kVcdTickNs;
    if (at < now_)
        at = now_;
    if (s.changed && s.changed_at == at)
        ++at;
    if (at != now_)
        *out_ << '#' << at << '\n';
    now_ = at;
    *out_ << value << s.id << '\n';
    s.value = value;
    s.changed_at = at;
    s.changed = true;
}

} // namespace tavrik::wire
