// The ISP adapter between the port and the target: how the programming
// lines are set and MISO is read, and the steps each adapter takes in its
// own way (holding the lines low, releasing the target, the reset pulses).
// Three adapters: the parallel-port adapter and, on a COM port's modem
// lines, Kavix1 and Kavix2.
#pragma once

#include "portio/link.h"

namespace tavrik {

enum class ResetPulse { Short, Long };

class IspAdapter {
public:
    virtual ~IspAdapter() = default;

    // The lines, one port access each (the COM adapters' line requests).
    virtual void set_mosi(PortAccess& s, bool high) const = 0;
    virtual void set_sck(PortAccess& s, bool high) const = 0;
    virtual void set_reset(PortAccess& s, bool high) const = 0;
    // Reads the port and returns the MISO bit.
    virtual int read_miso(PortAccess& s) const = 0;
    // The read of the port that only takes time: the unit of the calibrated waits.
    virtual void delay_read(PortAccess& s) const = 0;
    // `count` delay reads in a row; an adapter whose back end can make them
    // at once does so.
    virtual void delay_reads(PortAccess& s, int64_t count) const
    {
        for (int64_t i = 0; i < count; ++i)
            delay_read(s);
    }

    // Fast timing: MOSI set to `high` with SCK low, and SCK alone, in as
    // few accesses as the adapter allows (a line already at its level is
    // not set again where the adapter keeps track of it).
    virtual void fast_mosi_sck_low(PortAccess& s, bool high) const = 0;
    virtual void fast_sck(PortAccess& s, bool high) const = 0;

    // What the adapter needs in the SCK-high phase of a bit just before
    // MISO is sampled, and just after (before SCK falls). Nothing by default.
    virtual void before_sample(LinkState&) const {}
    virtual void after_sample(LinkState&) const {}

    // Finds which adapter is on the port: 0, or 1 with ErrorText.
    virtual int detect(PortAccess& s) const = 0;
    // MOSI, SCK and RESET low (the target held in reset): 0, or 1 with ErrorText.
    virtual int lines_low(LinkState& s) const = 0;
    // RESET high, the target runs: 0, or 1 with ErrorText.
    virtual int release(LinkState& s) const = 0;
    // Whether a released target keeps running after the command ends.
    virtual bool holds_released_lines(const PortAccess& s) const = 0;
    // A positive RESET pulse with SCK and MOSI low, ending with RESET low:
    // 0, or 1 when the port could not be opened.
    virtual int reset_pulse(LinkState& s, ResetPulse pulse) const = 0;
    // What follows the rise of SCK in the slip pulse (sck_pulse in link.h):
    // nothing by default.
    virtual void after_sck_rise(PortAccess&) const {}
    // Whether a line is free for the rescue clock (the parallel adapter's D2;
    // the COM adapters use every line they have), and its toggle: one port access.
    virtual bool has_rescue_line() const { return false; }
    virtual void toggle_rescue_clock(PortAccess&) const {}
    // "Kavix1", "Kavix2" or "parallel adapter".
    virtual const char* name() const = 0;
};

// The adapter of the port in use: the parallel adapter, or on a COM port
// kavix_adapter(s).
const IspAdapter& isp_adapter(const PortAccess& s);
// The COM adapter whose line map is in force: Kavix1 once the detection
// found it, else Kavix2.
const IspAdapter& kavix_adapter(const PortAccess& s);
const IspAdapter& parallel_adapter();

} // namespace tavrik
