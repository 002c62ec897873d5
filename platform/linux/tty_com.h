// COM1..COM8 over tty devices, driven only through the modem-control lines:
// exclusive open (O_NOCTTY and O_NONBLOCK, TIOCEXCL, then blocking again),
// the settings record through termios, time-outs, RTS / DTR / break set and
// cleared one line at a time, and the modem status word (CTS 0x10, DSR
// 0x20, RING 0x40, carrier 0x80).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/linux/kernel.h"
#include "platform/linux/port_settings.h"
#include "platform/serial.h"

namespace tavrik::linux_hw {

class TtyComSystem final : public ComSystem {
public:
    TtyComSystem(Kernel& kernel, const PortSettings& settings) : kernel_(kernel), settings_(settings) {}
    ~TtyComSystem() override;
    TtyComSystem(const TtyComSystem&) = delete;
    TtyComSystem& operator=(const TtyComSystem&) = delete;

    TAVRIK_COM_SYSTEM_CALLS;
    std::string advice() const override { return advice_; }
    // The port's device node is a character device, and no serial port slot
    // that the kernel found empty (a ttyS node whose UART type is unknown).
    std::optional<bool> present(const std::string& name) const override;

    // The device that stands for a COM port name; nothing (with the reason
    // in `why`) when there is none.
    std::optional<std::string> device_for(const std::string& name, std::string& why) const;

private:
    struct OpenPort {
        std::string device;
        // The record as the system last reported it; set_state and
        // set_timeouts change only their own fields of it.
        std::optional<TermiosImage> record;
    };

    OpenPort* find(ComHandle h);
    // Reads the port's settings record from the system and keeps it.
    bool read_record(ComHandle h, OpenPort& port, TermiosImage& out);
    // The open port of `h` and its record as last reported (read now when
    // none is kept); null when there is no such port or the read fails.
    OpenPort* port_with_record(ComHandle h, TermiosImage& out);
    bool write_record(ComHandle h, OpenPort& port, const TermiosImage& record, const char* what);
    void release(int fd);

    Kernel& kernel_;
    const PortSettings& settings_;
    std::map<int, OpenPort> open_;
    std::string advice_;
};

} // namespace tavrik::linux_hw
