// Devices of the fake kernel that are the simulated bench's ports: a ppdev
// node whose register requests reach one of the bench's parallel ports over
// its I/O bus, and a tty whose modem-line requests reach one of its COM
// ports. The bench's clock moves with every access as on the bench itself.
#pragma once

#include "linux/fake_kernel.h"
#include "bench/host/bench.h"
#include "platform/linux/linux_os.h"
#include "platform/linux/tty_com.h"
#include "platform/linux/tty_settings.h"

namespace tavrik::linux_hw::fake {

class BenchParport final : public ParportModel {
public:
    BenchParport(sim::Bench& bench, uint16_t base) : bus_(bench.io_bus()), base_(base) {}
    void write(unsigned offset, uint8_t value) override
    {
        bus_.out8(static_cast<uint16_t>(base_ + offset), value);
    }
    uint8_t read(unsigned offset) override { return bus_.in8(static_cast<uint16_t>(base_ + offset)); }

private:
    sim::SimIoBus& bus_;
    uint16_t base_;
};

class BenchTty final : public TtyModel {
public:
    BenchTty(sim::Bench& bench, int n) : bench_(bench), port_(bench.com_port(n)) {}

    int open() override
    {
        switch (port_.state()) {
        case sim::ComPortState::Absent: return EIO;   // a ttyS node without a UART behind it
        case sim::ComPortState::InUse: return EBUSY;
        case sim::ComPortState::Present: break;
        }
        return port_.open(step()) ? 0 : EBUSY;
    }
    void close() override { port_.close(step()); }
    void set_lines(int mask, bool on) override
    {
        if (mask & kLineRts)
            port_.escape(on ? ComEscape::SETRTS : ComEscape::CLRRTS, step());
        if (mask & kLineDtr)
            port_.escape(on ? ComEscape::SETDTR : ComEscape::CLRDTR, step());
    }
    void set_break(bool on) override { port_.escape(on ? ComEscape::SETBREAK : ComEscape::CLRBREAK, step()); }
    int lines() override
    {
        uint32_t status = 0;
        port_.get_modem_status(status, step());
        return (port_.rts() ? kLineRts : 0) | (port_.dtr() ? kLineDtr : 0) | input_lines_of_modem_status(status);
    }

private:
    uint64_t step()
    {
        bench_.clock().advance_ns(bench_.com_system().call_cost_ns());
        return bench_.clock().now_ns();
    }

    sim::Bench& bench_;
    sim::SimComPort& port_;
};

// The Linux back ends of a program over the fake kernel.
struct LinuxBackEnds {
    std::unique_ptr<LinuxOs> os;
    std::unique_ptr<TtyComSystem> com;

    // Made anew with `settings` and put into the program's `platform`.
    void put_into(Platform& platform, FakeKernel& kernel, const PortSettings& settings)
    {
        os = std::make_unique<LinuxOs>(kernel, settings);
        com = std::make_unique<TtyComSystem>(kernel, settings);
        platform.os = os.get();
        platform.com = com.get();
    }
};

} // namespace tavrik::linux_hw::fake
