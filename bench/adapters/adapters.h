// The adapters the bench can hang on its ports, wired exactly as built:
// the parallel programming adapter, the tester's PIC adapters, and the two
// COM adapters. Each maps port lines to target lines and back.
#pragma once

#include <cstdint>
#include <optional>

#include "bench/host/sim_com_port.h"
#include "bench/host/sim_parallel_port.h"

namespace tavrik::wire {
class WireRecorder;
}

namespace tavrik::sim {

class AvrTarget;

// The socket the target sits in, as an adapter sees it. `target` may be
// null (empty socket: MISO floats).
struct TargetSocket {
    AvrTarget* target = nullptr;
    // What the parallel adapter's input reads for a MISO nobody drives (the
    // port's pull-up on ACK). A COM adapter's RS-232 receiver reads an open
    // input as off whatever this says.
    bool floating_reads_high = true;
    // A level put on the adapter's MISO input from outside (a probe, or the
    // window's input switch); it wins over the target.
    std::optional<bool> driven_miso;
    // Where the adapter records the lines as the target sees them and MISO
    // as it is driven (null: not recorded).
    wire::WireRecorder* wire = nullptr;
};

// The target's lines as an adapter drives them.
struct AvrLines {
    bool reset = false;
    bool sck = false;
    bool mosi = false;
};

// Parallel programming adapter: D0 MOSI, D1 SCK, D3 RESET, ACK = MISO, no
// inversion; D2, the rescue clock, reaches the chip's XTAL1/CLKI when wired.
class ParallelProgrammingAdapter final : public ParallelAttachment {
public:
    void lines_changed(uint8_t data_lines, uint8_t control, uint64_t time_ns) override;
    bool ack_level() const override;
    // Pushes the current lines to a target that was just put in the socket.
    void refresh(uint64_t time_ns) { lines_changed(lines_, 0, time_ns); }
    AvrLines lines() const;

    TargetSocket socket;
    bool rescue_clock_wired = false;

private:
    uint8_t lines_ = 0;
};

enum class PicAdapterKind { An589, P16Pro, P16ProInverted };

// The PIC-side levels of a tester adapter (after its buffers).
struct PicLines {
    bool data = false;       // data line at the PIC
    bool clock = false;
    bool data_driven = true; // AN589: false while D2 tri-states the data buffer
    // The Vpp controls after the buffers: AN589 D3 (13 V to MCLR) and D4
    // (MCLR to ground); on the P16PRO the pair D3/D4, as its jumper uses them.
    bool vpp_13v = false;
    bool mclr_low = false;
};

// The tester's PIC adapters with nothing in their socket. AN589 based: D0
// data out through a buffer enabled while D2 is low, D2 high lets the data
// line's pull-up win; D3 switches 13 V to MCLR, D4 pulls MCLR low; the data
// line is read back on ACK. P16PRO: D0 data, D1 clock, D3/D4 the Vpp pair;
// the data line loops back to ACK; the inverted variant has inverting
// buffers on every line in both directions.
class PicAdapter final : public ParallelAttachment {
public:
    explicit PicAdapter(PicAdapterKind kind) : kind_(kind) {}
    void lines_changed(uint8_t data_lines, uint8_t control, uint64_t time_ns) override;
    bool ack_level() const override;
    const PicLines& lines() const { return pic_; }
    PicAdapterKind kind() const { return kind_; }
    // A PIC in the socket driving its data line (nothing: none drives it,
    // the line's pull-up holds it high). The adapter's drivers only pull the
    // line low, so a low from either side wins.
    void drive_pic_data(std::optional<bool> level);
    std::optional<bool> pic_data_drive() const { return socket_data_; }

private:
    void update();

    PicAdapterKind kind_;
    PicLines pic_;
    uint8_t data_lines_ = 0;
    std::optional<bool> socket_data_;
};

// Kavix1: SCK = not RTS, MOSI = not DTR, RESET = break, MISO = not DSR, break looped to RING.
// Kavix2: SCK = RTS, MOSI = DTR, RESET = break, MISO = CTS, DTR looped to DSR.
// A MISO nobody drives leaves the status input open: it reads off.
class KavixAdapter final : public ComAttachment {
public:
    explicit KavixAdapter(ComAdapter kind) : kind_(kind) {}
    void lines_changed(bool rts, bool dtr, bool break_on, uint64_t time_ns) override;
    uint32_t modem_inputs() const override;
    ComAdapter kind() const { return kind_; }
    void refresh(uint64_t time_ns) { lines_changed(rts_, dtr_, break_, time_ns); }
    AvrLines lines() const;

    TargetSocket socket;

private:
    ComAdapter kind_;
    bool rts_ = false, dtr_ = false, break_ = false;
};

} // namespace tavrik::sim
