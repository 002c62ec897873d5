// The parallel-port adapter: MOSI, SCK and RESET on data bits 0, 1 and 3,
// MISO on the ACK status bit, through the port backend in force.
#include "portio/isp_adapter.h"
#include "portio/port_io.h"

namespace tavrik {

namespace {

constexpr uint32_t kProgrammingLines = kLptMosi | kLptSck | kLptReset;

void set_lpt_bits(PortAccess& s, uint32_t bits, bool on)
{
    if (on)
        s.LptDataImage |= bits;
    else
        s.LptDataImage &= ~bits;
    port_write_data(s);
}

bool no_parallel_backend(const PortAccess& s) { return !s.DirectPortAccess && !s.PortDriverLoaded; }

class ParallelAdapter final : public IspAdapter {
public:
    void set_mosi(PortAccess& s, bool high) const override { set_lpt_bits(s, kLptMosi, high); }
    void set_sck(PortAccess& s, bool high) const override { set_lpt_bits(s, kLptSck, high); }
    void set_reset(PortAccess& s, bool high) const override { set_lpt_bits(s, kLptReset, high); }
    // One write of the data register sets both lines.
    void fast_mosi_sck_low(PortAccess& s, bool high) const override
    {
        s.LptDataImage = (s.LptDataImage & ~(kLptMosi | kLptSck)) | (high ? kLptMosi : 0u);
        port_write_data(s);
    }
    void fast_sck(PortAccess& s, bool high) const override { set_sck(s, high); }
    int read_miso(PortAccess& s) const override { return (port_read(s) & kReadMiso) ? 1 : 0; }
    void delay_read(PortAccess& s) const override { port_read(s); }
    void delay_reads(PortAccess& s, int64_t count) const override { port_read_times(s, count); }

    int detect(PortAccess&) const override { return 0; }

    int lines_low(LinkState& s) const override
    {
        if (s.DirectPortAccess) {
            uint8_t control = direct_read_control(s);
            direct_write_control(s, static_cast<uint8_t>(control & ~0x20));
            wait_ms(s, 10);
            set_lpt_bits(s, kProgrammingLines, false);
            wait_ms(s, 10);
            return 0;
        }
        if (s.PortDriverLoaded)
            set_lpt_bits(s, kProgrammingLines, false);
        return 0;
    }

    int release(LinkState& s) const override
    {
        if (no_parallel_backend(s)) {
            s.ErrorText = "DLPORTIO not installed";
            return 1;
        }
        set_lpt_bits(s, kProgrammingLines, false);
        port_read(s);
        wait_ms(s, 50);
        if (s.DirectPortAccess && !data_lines_read_back(s))
            return 0;
        set_reset(s, true);
        return 0;
    }

    // Only direct access holds the lines once the program has let go of the port.
    bool holds_released_lines(const PortAccess& s) const override { return s.DirectPortAccess; }

    int reset_pulse(LinkState& s, ResetPulse pulse) const override
    {
        lines_low(s);
        if (pulse == ResetPulse::Short) {
            wait_ms(s, 30);
            set_reset(s, true);
            delay_units(s, 10);
        } else {
            set_lpt_bits(s, kProgrammingLines, false);
            wait_ms(s, 1);
            set_reset(s, true);
            wait_ms(s, 1);
            wait_ms(s, 200);
        }
        set_reset(s, false);
        wait_ms(s, 100);
        return 0;
    }

    // Every write of the slip pulse is read back.
    void after_sck_rise(PortAccess& s) const override { delay_read(s); }

    bool has_rescue_line() const override { return true; }
    void toggle_rescue_clock(PortAccess& s) const override
    {
        set_lpt_bits(s, kLptRescueClock, (s.LptDataImage & kLptRescueClock) == 0);
    }

    const char* name() const override { return "parallel adapter"; }

private:
    // Writes `value` to the data register and reads it back after 50 ms
    // and `more_ms`.
    static bool data_reads_back(LinkState& s, uint8_t value, uint32_t more_ms)
    {
        direct_write_data(s, value);
        wait_ms(s, 50);
        if (more_ms != 0)
            wait_ms(s, more_ms);
        return direct_read_data(s) == value;
    }

    // The port test of direct access: a port whose data lines do not read
    // back is left alone, with the target still in reset. When they do,
    // the data lines are made outputs again.
    static bool data_lines_read_back(LinkState& s)
    {
        uint8_t control = direct_read_control8(s);
        wait_ms(s, 50);
        direct_write_control(s, static_cast<uint8_t>(control | 0x20));
        wait_ms(s, 50);
        if (!data_reads_back(s, 0xC0, 0))
            return false;
        wait_ms(s, 50);
        if (!data_reads_back(s, 0x00, 10))
            return false;
        wait_ms(s, 50);
        direct_write_control(s, static_cast<uint8_t>(control & ~0x20));
        return true;
    }
};

// Constant-initialised: reached at every port access of a bit, with no
// guard of a function's static to pass.
constinit const ParallelAdapter kParallelAdapter;

} // namespace

const IspAdapter& parallel_adapter()
{
    return kParallelAdapter;
}

} // namespace tavrik
