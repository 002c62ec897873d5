#include "wiretrace/recording_ports.h"

#include <utility>

namespace tavrik::wire {

namespace {

constexpr std::array<uint16_t, 3> kParallelBases{0x278, 0x378, 0x3BC};

// The parallel port whose register `offset` is at `port`, or -1.
int parallel_port(uint16_t port, unsigned offset)
{
    for (std::size_t i = 0; i < kParallelBases.size(); ++i)
        if (port == kParallelBases[i] + offset)
            return static_cast<int>(i);
    return -1;
}

// The programming adapter's lines on the parallel port: D0 MOSI, D1 SCK,
// D3 RESET, ACK (status bit 6) MISO, none inverted.
constexpr uint8_t kDataMosi = 0x01, kDataSck = 0x02, kDataReset = 0x08;
constexpr uint8_t kStatusMiso = 0x40;

Level bit_level(uint8_t value, uint8_t bit, bool drivers_off)
{
    if (drivers_off)
        return Level::Undriven;
    return level_of((value & bit) != 0);
}

Level inverted(Level l)
{
    switch (l) {
    case Level::Low: return Level::High;
    case Level::High: return Level::Low;
    default: return l;
    }
}

} // namespace

class RecordingPorts::Instructions final : public PortInstructions {
public:
    Instructions(PortInstructions& inner, RecordingPorts& rec) : inner_(&inner), rec_(&rec) {}
    void out8(uint16_t port, uint8_t value) override
    {
        inner_->out8(port, value);
        rec_->data_written(port, value);
        rec_->control_written(port, value);
    }
    uint8_t in8(uint16_t port) override
    {
        const uint8_t v = inner_->in8(port);
        rec_->status_read(static_cast<uint16_t>(port - 1), v);
        return v;
    }
    uint16_t in16(uint16_t port) override
    {
        const uint16_t v = inner_->in16(port);
        rec_->status_read(port, static_cast<uint8_t>(v >> 8));
        return v;
    }
    PortInstructions* inner() const { return inner_; }

private:
    PortInstructions* inner_;
    RecordingPorts* rec_;
};

class RecordingPorts::Driver final : public PortDriverLibrary {
public:
    Driver(PortDriverLibrary& inner, RecordingPorts& rec) : inner_(&inner), rec_(&rec) {}
    bool has_export(std::string_view name) override { return inner_->has_export(name); }
    void write_port_ushort(uint16_t port, uint16_t value) override
    {
        inner_->write_port_ushort(port, value);
        rec_->data_written(port, static_cast<uint8_t>(value & 0xFF));
        rec_->control_written(port, static_cast<uint8_t>(value & 0xFF));
    }
    uint32_t read_port_ulong(uint16_t port) override
    {
        const uint32_t v = inner_->read_port_ulong(port);
        rec_->status_read(port, static_cast<uint8_t>(v >> 8));
        return v;
    }
    std::string advice() const override { return inner_->advice(); }
    PortDriverLibrary* inner() const { return inner_; }

private:
    PortDriverLibrary* inner_;
    RecordingPorts* rec_;
};

class RecordingPorts::Os final : public OsServices {
public:
    Os(OsServices& inner, RecordingPorts& rec) : inner_(&inner), rec_(&rec) {}
    OsFamily os_family() override { return inner_->os_family(); }
    std::string machine_name() override { return inner_->machine_name(); }
    std::optional<std::string> current_directory() override { return inner_->current_directory(); }
    bool set_current_directory(const std::string& dir) override
    {
        return inner_->set_current_directory(dir);
    }
    PortDriverLibrary* load_port_driver(const std::string& name) override
    {
        PortDriverLibrary* lib = inner_->load_port_driver(name);
        if (!lib)
            return nullptr;
        if (!driver_ || driver_->inner() != lib)
            driver_ = std::make_unique<Driver>(*lib, *rec_);
        return driver_.get();
    }
    std::string direct_port_advice() override { return inner_->direct_port_advice(); }
    PortInstructions* port_instructions() override
    {
        PortInstructions* io = inner_->port_instructions();
        if (!io)
            return nullptr;
        if (!instructions_ || instructions_->inner() != io)
            instructions_ = std::make_unique<Instructions>(*io, *rec_);
        return instructions_.get();
    }

private:
    OsServices* inner_;
    RecordingPorts* rec_;
    std::unique_ptr<Driver> driver_;
    std::unique_ptr<Instructions> instructions_;
};

class RecordingPorts::Com final : public ComSystem {
public:
    Com(ComSystem& inner, RecordingPorts& rec) : inner_(&inner), rec_(&rec) {}
    ComHandle open(const std::string& name) override
    {
        const ComHandle h = inner_->open(name);
        if (h != kInvalidComHandle)
            rec_->com_opened();
        return h;
    }
    bool get_state(ComHandle h, ComSettings& out) override { return inner_->get_state(h, out); }
    bool set_state(ComHandle h, const ComSettings& s) override { return inner_->set_state(h, s); }
    bool set_timeouts(ComHandle h, const ComTimeouts& t) override { return inner_->set_timeouts(h, t); }
    bool escape(ComHandle h, ComEscape request) override
    {
        const bool ok = inner_->escape(h, request);
        if (ok)
            rec_->com_escape(request);
        return ok;
    }
    bool get_modem_status(ComHandle h, uint32_t& status) override
    {
        const bool ok = inner_->get_modem_status(h, status);
        if (ok)
            rec_->com_status(status);
        return ok;
    }
    bool close(ComHandle h) override
    {
        const bool ok = inner_->close(h);
        if (ok)
            rec_->com_closed();
        return ok;
    }
    std::string advice() const override { return inner_->advice(); }
    std::optional<bool> present(const std::string& name) const override { return inner_->present(name); }

private:
    ComSystem* inner_;
    RecordingPorts* rec_;
};

RecordingPorts::RecordingPorts(const Platform& inner, WireRecorder& recorder,
                               std::function<uint64_t()> now)
    : inner_(inner), recorder_(&recorder), now_(std::move(now))
{
    if (inner_.os)
        os_ = std::make_unique<Os>(*inner_.os, *this);
    if (inner_.com)
        com_ = std::make_unique<Com>(*inner_.com, *this);
}

RecordingPorts::~RecordingPorts() = default;

Platform RecordingPorts::platform()
{
    Platform p = inner_;
    p.os = os_.get();
    p.com = com_.get();
    p.wire = this;
    return p;
}

void RecordingPorts::miso_sampled()
{
    recorder_->sample(now_());
}

void RecordingPorts::com_line_map(bool kavix1)
{
    kavix1_ = kavix1;
    record_com_outputs();
}

void RecordingPorts::begin_dump()
{
    // A session may use a parallel port and a COM port one after the other
    // (the window starts on the stored port, the user picks another), and
    // the dump's signals are declared at the first access: on the real
    // ports they always include the modem lines.
    recorder_->begin(PortKind::Com);
}

void RecordingPorts::record_parallel_outputs(uint8_t data, bool drivers_off)
{
    begin_dump();
    const uint64_t t = now_();
    recorder_->set(Line::RESET, bit_level(data, kDataReset, drivers_off), t);
    recorder_->set(Line::SCK, bit_level(data, kDataSck, drivers_off), t);
    recorder_->set(Line::MOSI, bit_level(data, kDataMosi, drivers_off), t);
}

void RecordingPorts::data_written(uint16_t port, uint8_t value)
{
    const int i = parallel_port(port, 0);
    if (i < 0)
        return;
    data_[static_cast<std::size_t>(i)] = value;
    record_parallel_outputs(value, drivers_off_[static_cast<std::size_t>(i)]);
}

void RecordingPorts::control_written(uint16_t port, uint8_t value)
{
    const int i = parallel_port(port, 2);
    if (i < 0)
        return;
    // Direction bit 5 set: the port's data drivers are off and the lines float.
    const bool off = (value & 0x20) != 0;
    drivers_off_[static_cast<std::size_t>(i)] = off;
    record_parallel_outputs(data_[static_cast<std::size_t>(i)], off);
}

void RecordingPorts::status_read(uint16_t port, uint8_t status)
{
    if (parallel_port(port, 0) < 0)
        return;
    begin_dump();
    recorder_->set(Line::MISO, level_of((status & kStatusMiso) != 0), now_());
}

void RecordingPorts::record_com_outputs()
{
    if (!recorder_->begun())
        return;
    const uint64_t t = now_();
    recorder_->set(Line::RTS, rts_, t);
    recorder_->set(Line::DTR, dtr_, t);
    recorder_->set(Line::TXD_BREAK, break_, t);
    // Kavix1 inverts RTS and DTR, Kavix2 nothing; the break line is RESET on both.
    recorder_->set(Line::SCK, kavix1_ ? inverted(rts_) : rts_, t);
    recorder_->set(Line::MOSI, kavix1_ ? inverted(dtr_) : dtr_, t);
    recorder_->set(Line::RESET, break_, t);
}

void RecordingPorts::com_opened()
{
    begin_dump();
    // The system sets the lines as it likes when it opens a port.
    rts_ = dtr_ = break_ = Level::Unknown;
    record_com_outputs();
}

void RecordingPorts::com_escape(ComEscape request)
{
    switch (request) {
    case ComEscape::SETRTS: rts_ = Level::High; break;
    case ComEscape::CLRRTS: rts_ = Level::Low; break;
    case ComEscape::SETDTR: dtr_ = Level::High; break;
    case ComEscape::CLRDTR: dtr_ = Level::Low; break;
    case ComEscape::SETBREAK: break_ = Level::High; break;
    case ComEscape::CLRBREAK: break_ = Level::Low; break;
    }
    begin_dump();
    record_com_outputs();
}

void RecordingPorts::com_status(uint32_t status)
{
    begin_dump();
    const uint64_t t = now_();
    const bool cts = (status & kModemCtsOn) != 0;
    const bool dsr = (status & kModemDsrOn) != 0;
    recorder_->set(Line::CTS, level_of(cts), t);
    recorder_->set(Line::DSR, level_of(dsr), t);
    recorder_->set(Line::RING, level_of((status & kModemRingOn) != 0), t);
    // Kavix1 answers on DSR, inverted; Kavix2 on CTS.
    recorder_->set(Line::MISO, level_of(kavix1_ ? !dsr : cts), t);
}

void RecordingPorts::com_closed()
{
    rts_ = dtr_ = break_ = Level::Unknown;
    record_com_outputs();
}

} // namespace tavrik::wire
