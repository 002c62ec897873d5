// One parallel port through ppdev, claimed exclusively while it is attached:
// open, PPEXCL, PPCLAIM, the data lines set to output (PPDATADIR forward, the
// direction bit the direct path clears in lines_low), then the register
// requests; PPRELEASE and close on detach. The registers are left as the
// last access left them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/linux/kernel.h"

namespace tavrik::linux_hw {

class PpdevPort {
public:
    explicit PpdevPort(Kernel& kernel) : kernel_(kernel) {}
    ~PpdevPort() { detach(); }
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    // Opens and claims `device`. False with `advice()` set when it cannot.
    bool attach(const std::string& device);
    void detach();
    bool attached() const { return fd_ >= 0; }
    const std::string& device() const { return device_; }

    // Register accesses; false (with advice) when the kernel refuses one,
    // after which the port is detached.
    bool write_data(uint8_t value);
    bool read_data(uint8_t& value);
    bool read_status(uint8_t& value);
    bool write_control(uint8_t value);

    const std::string& advice() const { return advice_; }

private:
    bool request(Request r, int* arg);
    bool read_byte(Request r, uint8_t& value);

    Kernel& kernel_;
    int fd_ = -1;
    std::string device_;
    std::string advice_;
};

} // namespace tavrik::linux_hw
