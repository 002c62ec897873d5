#include "wiretrace/wire_recorder.h"

#include <utility>

namespace tavrik::wire {

namespace {

constexpr std::array<const char*, kLineCount> kNames{
    "SCK", "MOSI", "MISO", "RESET", "MISO_SAMPLE", "RTS", "DTR", "TXD_BREAK", "CTS", "DSR", "RING"};

// The order in which the dump lists them: what the target sees first.
constexpr std::array<Line, 5> kIspLines{Line::RESET, Line::SCK, Line::MOSI, Line::MISO,
                                        Line::MISO_SAMPLE};
constexpr std::array<Line, 6> kModemLines{Line::RTS, Line::DTR, Line::TXD_BREAK,
                                          Line::CTS, Line::DSR, Line::RING};

char vcd_value(Level level)
{
    switch (level) {
    case Level::Low: return '0';
    case Level::High: return '1';
    case Level::Undriven: return 'z';
    case Level::Unknown: return 'x';
    }
    return 'x';
}

} // namespace

const char* line_name(Line line)
{
    return kNames[static_cast<std::size_t>(line)];
}

WireRecorder::WireRecorder(std::ostream& out, std::string version, std::string comment)
    : vcd_(out), version_(std::move(version)), comment_(std::move(comment))
{
    index_.fill(kNone);
}

void WireRecorder::begin(PortKind kind)
{
    if (vcd_.header_written())
        return;
    // The sample mark rests low; every line is unknown until it is reported.
    for (Line l : kIspLines)
        index_[static_cast<std::size_t>(l)] =
            vcd_.declare(line_name(l), l == Line::MISO_SAMPLE ? '0' : 'x');
    if (kind == PortKind::Com)
        for (Line l : kModemLines)
            index_[static_cast<std::size_t>(l)] = vcd_.declare(line_name(l));
    vcd_.write_header(version_, comment_);
}

void WireRecorder::set(Line line, Level level, uint64_t time_ns)
{
    const std::size_t i = index_[static_cast<std::size_t>(line)];
    if (i != kNone)
        vcd_.change(i, vcd_value(level), time_ns);
}

void WireRecorder::sample(uint64_t time_ns)
{
    begin(PortKind::Parallel);
    const std::size_t i = index_[static_cast<std::size_t>(Line::MISO_SAMPLE)];
    vcd_.change(i, '1', time_ns);
    vcd_.change(i, '0', time_ns + kVcdTickNs);
}

} // namespace tavrik::wire
