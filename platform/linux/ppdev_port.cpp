#include "platform/linux/ppdev_port.h"

#include <cerrno>

#include "platform/linux/access_advice.h"

namespace tavrik::linux_hw {

bool PpdevPort::attach(const std::string& device)
{
    detach();
    advice_.clear();
    if (std::string refusal = device_node_refusal(kernel_, device); !refusal.empty()) {
        advice_ = refusal;
        return false;
    }
    const int fd = kernel_.open(device, kOpenReadWrite);
    if (fd < 0) {
        advice_ = open_failure_advice(kernel_, DeviceKind::Parport, device, -fd);
        return false;
    }
    // Exclusive: no other ppdev user or kernel driver may share the port
    // while the program drives the adapter.
    int r = kernel_.ioctl(fd, Request::PpExcl, nullptr);
    if (r >= 0)
        r = kernel_.ioctl(fd, Request::PpClaim, nullptr);
    int forward = 0;
    if (r >= 0 && (r = kernel_.ioctl(fd, Request::PpDataDir, &forward)) < 0)
        kernel_.ioctl(fd, Request::PpRelease, nullptr);
    if (r < 0) {
        advice_ = claim_failure_advice(kernel_, device, -r);
        kernel_.close(fd);
        return false;
    }
    fd_ = fd;
    device_ = device;
    return true;
}

void PpdevPort::detach()
{
    // Makes a repeated detach harmless, as attach and the destructor call it without checking.
    if (fd_ < 0)
        return;
    kernel_.ioctl(fd_, Request::PpRelease, nullptr);
    kernel_.close(fd_);
    fd_ = -1;
}

bool PpdevPort::request(Request r, int* arg)
{
    if (fd_ < 0)
        return false;
    const int result = kernel_.ioctl(fd_, r, arg);
    if (result >= 0)
        return true;
    const std::string device = device_;
    detach();
    advice_ = device + " stopped answering (" + request_name(r) + ": " + error_text(-result) +
              "); the port was released.";
    return false;
}

bool PpdevPort::write_data(uint8_t value)
{
    int v = value;
    return request(Request::PpWData, &v);
}

bool PpdevPort::write_control(uint8_t value)
{
    int v = value;
    return request(Request::PpWControl, &v);
}

bool PpdevPort::read_byte(Request r, uint8_t& value)
{
    int v = 0;
    if (!request(r, &v))
        return false;
    value = static_cast<uint8_t>(v & 0xFF);
    return true;
}

bool PpdevPort::read_data(uint8_t& value) { return read_byte(Request::PpRData, value); }

bool PpdevPort::read_status(uint8_t& value) { return read_byte(Request::PpRStatus, value); }

} // namespace tavrik::linux_hw
