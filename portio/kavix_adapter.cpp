// The COM-port adapters Kavix1 and Kavix2: RESET on the TXD break state,
// SCK on RTS, MOSI on DTR and MISO on a modem-status input, each line
// request one port access. Kavix1 inverts SCK, MOSI and MISO (DSR); Kavix2
// takes them as they are, with MISO on CTS.
#include "portio/com_adapter.h"
#include "portio/isp_adapter.h"

namespace tavrik {

namespace {

constexpr ComDetectionTiming kProgrammerDetection{50, 50, 150, 150, "No Adaptor found at "};

// The requests that set MOSI and SCK, and the status bit of MISO with the
// level it stands for when on.
struct LineMap {
    ComEscape mosi_high, mosi_low, sck_high, sck_low;
    uint32_t miso_status;
    int miso_when_on;
    const char* name;
};

class KavixAdapter : public IspAdapter {
public:
    explicit KavixAdapter(const LineMap& map) : map_(map) {}

    void set_mosi(PortAccess& s, bool high) const override
    {
        forget_lines(s);
        com_escape(s, high ? map_.mosi_high : map_.mosi_low);
    }
    void set_sck(PortAccess& s, bool high) const override
    {
        forget_lines(s);
        com_escape(s, high ? map_.sck_high : map_.sck_low);
    }
    void set_reset(PortAccess& s, bool high) const override
    {
        forget_lines(s);
        com_escape(s, high ? ComEscape::SETBREAK : ComEscape::CLRBREAK);
    }

    // Each modem line is its own request: only a line that changes is set.
    void fast_mosi_sck_low(PortAccess& s, bool high) const override
    {
        fast_sck(s, false);
        if (s.KnownMosi != (high ? 1 : 0))
            com_escape(s, high ? map_.mosi_high : map_.mosi_low);
        s.KnownMosi = high ? 1 : 0;
    }
    void fast_sck(PortAccess& s, bool high) const override
    {
        if (s.KnownSck != (high ? 1 : 0))
            com_escape(s, high ? map_.sck_high : map_.sck_low);
        s.KnownSck = high ? 1 : 0;
    }
    int read_miso(PortAccess& s) const override
    {
        com_read_modem_status(s);
        return (s.ModemStatus & map_.miso_status) ? map_.miso_when_on : 1 - map_.miso_when_on;
    }
    void delay_read(PortAccess& s) const override { read_miso(s); }

    // The modem lines are slower than the parallel port's: one more wait
    // before SCK falls.
    void after_sample(LinkState& s) const override { delay_units(s, 1); }

    int detect(PortAccess& s) const override
    {
        if (com_open(s) != 0)
            return 1;
        if (s.KeepFoundAdapter && !s.FoundAdapterPort.empty() && s.FoundAdapterPort == s.PortName)
            return 0;
        const int result = run_com_detection(s, kProgrammerDetection);
        s.FoundAdapterPort = result == 0 ? s.PortName : std::string();
        return result;
    }

    int lines_low(LinkState& s) const override
    {
        if (com_open(s) != 0)
            return 1;
        set_reset(s, false);
        return 0;
    }

    int release(LinkState& s) const override
    {
        if (com_open(s) != 0)
            return 1;
        set_reset(s, true);
        return 0;
    }

    bool holds_released_lines(const PortAccess&) const override { return true; }

    int reset_pulse(LinkState& s, ResetPulse pulse) const override
    {
        if (com_open(s) != 0)
            return 1;
        set_sck(s, false);
        set_mosi(s, false);
        set_reset(s, false);
        wait_ms(s, 100);
        set_reset(s, true);
        wait_ms(s, pulse == ResetPulse::Short ? 1 : 200);
        set_reset(s, false);
        wait_ms(s, 100);
        return 0;
    }

    const char* name() const override { return map_.name; }

private:
    static void forget_lines(PortAccess& s)
    {
        s.KnownSck = -1;
        s.KnownMosi = -1;
    }

    LineMap map_;
};

class Kavix2Adapter final : public KavixAdapter {
public:
    using KavixAdapter::KavixAdapter;
    // Kavix2 feeds its DSR loop-back from DTR: DTR is set while SCK is high.
    void before_sample(LinkState& s) const override
    {
        set_mosi(s, true);
        delay_units(s, 1);
    }
};

} // namespace

const IspAdapter& kavix_adapter(const PortAccess& s)
{
    using E = ComEscape;
    static const KavixAdapter kavix1({E::CLRDTR, E::SETDTR, E::CLRRTS, E::SETRTS, kModemDsrOn, 0, "Kavix1"});
    static const Kavix2Adapter kavix2({E::SETDTR, E::CLRDTR, E::SETRTS, E::CLRRTS, kModemCtsOn, 1, "Kavix2"});
    if (s.Kavix1)
        return kavix1;
    return kavix2;
}

} // namespace tavrik
