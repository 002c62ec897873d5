#include "bench/adapters/adapters.h"

#include <optional>

#include "bench/target/avr_target.h"
#include "wiretrace/wire_recorder.h"

namespace tavrik::sim {

namespace {

// MISO as driven by the chip; empty when nothing drives it. Asked at every
// read of the port, and the lines driven at every write: both inline.
inline std::optional<bool> driven_miso(const TargetSocket& socket)
{
    if (socket.driven_miso)
        return *socket.driven_miso;
    if (!socket.target)
        return std::nullopt;
    switch (socket.target->miso()) {
    case PinLevel::High: return true;
    case PinLevel::Low: return false;
    case PinLevel::Floating: break;
    }
    return std::nullopt;
}

// MISO as the line carries it: the chip's or an outside level, or nothing.
wire::Level miso_level(const TargetSocket& socket)
{
    const std::optional<bool> miso = driven_miso(socket);
    return miso ? wire::level_of(*miso) : wire::Level::Undriven;
}

// Puts the lines to the target in the socket and records them as it sees
// them, with MISO as it is driven afterwards.
inline void drive_socket(const TargetSocket& socket, const AvrLines& l, uint64_t t)
{
    if (socket.target)
        socket.target->set_lines(l.reset, l.sck, l.mosi);
    if (wire::WireRecorder* w = socket.wire) {
        w->set(wire::Line::RESET, wire::level_of(l.reset), t);
        w->set(wire::Line::SCK, wire::level_of(l.sck), t);
        w->set(wire::Line::MOSI, wire::level_of(l.mosi), t);
        w->set(wire::Line::MISO, miso_level(socket), t);
    }
}

} // namespace

void ParallelProgrammingAdapter::lines_changed(uint8_t data_lines, uint8_t, uint64_t time_ns)
{
    lines_ = data_lines;
    if (socket.wire)
        socket.wire->begin(wire::PortKind::Parallel);
    if (rescue_clock_wired && socket.target)
        socket.target->set_clock_pin((data_lines & 0x04) != 0);
    drive_socket(socket, lines(), time_ns);
}

AvrLines ParallelProgrammingAdapter::lines() const
{
    return {.reset = (lines_ & 0x08) != 0, .sck = (lines_ & 0x02) != 0, .mosi = (lines_ & 0x01) != 0};
}

bool ParallelProgrammingAdapter::ack_level() const
{
    return driven_miso(socket).value_or(socket.floating_reads_high);
}

void PicAdapter::lines_changed(uint8_t d, uint8_t, uint64_t)
{
    data_lines_ = d;
    update();
}

void PicAdapter::drive_pic_data(std::optional<bool> level)
{
    socket_data_ = level;
    update();
}

void PicAdapter::update()
{
    const uint8_t d = data_lines_;
    const auto bit = [d](int n) { return ((d >> n) & 1) != 0; };
    const bool from_socket = socket_data_.value_or(true);
    // The inverted P16PRO has an inverter in each line.
    const bool inverted = kind_ == PicAdapterKind::P16ProInverted;
    const auto line = [&](int n) { return bit(n) != inverted; };
    pic_.clock = line(1);
    pic_.vpp_13v = line(3);
    pic_.mclr_low = line(4);
    if (kind_ == PicAdapterKind::An589) {
        // D2 high disables the data buffer; the line's pull-up or the PIC then sets it.
        pic_.data_driven = !bit(2);
        pic_.data = pic_.data_driven ? bit(0) : from_socket;
    } else {
        pic_.data_driven = true;
        pic_.data = line(0) && from_socket;
    }
}

bool PicAdapter::ack_level() const
{
    // The data line comes back on ACK, through an inverter on the inverted variant.
    return kind_ == PicAdapterKind::P16ProInverted ? !pic_.data : pic_.data;
}

void KavixAdapter::lines_changed(bool rts, bool dtr, bool break_on, uint64_t time_ns)
{
    rts_ = rts;
    dtr_ = dtr;
    break_ = break_on;
    wire::WireRecorder* w = socket.wire;
    if (w) {
        w->begin(wire::PortKind::Com);
        w->set(wire::Line::RTS, wire::level_of(rts), time_ns);
        w->set(wire::Line::DTR, wire::level_of(dtr), time_ns);
        w->set(wire::Line::TXD_BREAK, wire::level_of(break_on), time_ns);
    }
    drive_socket(socket, lines(), time_ns);
    if (w) {
        const uint32_t in = modem_inputs();
        w->set(wire::Line::CTS, wire::level_of((in & kModemCtsOn) != 0), time_ns);
        w->set(wire::Line::DSR, wire::level_of((in & kModemDsrOn) != 0), time_ns);
        w->set(wire::Line::RING, wire::level_of((in & kModemRingOn) != 0), time_ns);
    }
}

AvrLines KavixAdapter::lines() const
{
    // Kavix1 inverts RTS and DTR; the break line is never inverted.
    if (kind_ == ComAdapter::Kavix1)
        return {.reset = break_, .sck = !rts_, .mosi = !dtr_};
    return {.reset = break_, .sck = rts_, .mosi = dtr_};
}

uint32_t KavixAdapter::modem_inputs() const
{
    const std::optional<bool> miso = driven_miso(socket);
    if (kind_ == ComAdapter::Kavix1)
        return (break_ ? kModemRingOn : 0u) | (miso && !*miso ? kModemDsrOn : 0u);
    return (dtr_ ? kModemDsrOn : 0u) | (miso && *miso ? kModemCtsOn : 0u);
}

} // namespace tavrik::sim
