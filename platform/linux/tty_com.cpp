#include "platform/linux/tty_com.h"

#include "platform/linux/access_advice.h"
#include "platform/linux/tty_settings.h"

namespace tavrik::linux_hw {

TtyComSystem::~TtyComSystem()
{
    // close erases the entry it is given, so the loop takes the first one afresh each time instead
    // of holding an iterator.
    while (!open_.empty())
        close(open_.begin()->first);
}

std::optional<std::string> TtyComSystem::device_for(const std::string& name, std::string& why) const
{
    const int n = com_number(name);
    if (n == 0) {
        why = "\"" + name + "\" is not a COM port name (COM1..COM8).";
        return std::nullopt;
    }
    // com_number accepts only upper-case names, so the name here has the same spelling as the key
    // under which the parser stored the refusal.
    if (auto it = settings_.refused.find(name); it != settings_.refused.end()) {
        why = it->second;
        return std::nullopt;
    }
    if (auto it = settings_.com_devices.find(n); it != settings_.com_devices.end())
        return it->second;
    // COM numbers start at 1 and ttyS numbers at 0, so COM3 becomes /dev/ttyS2.
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::optional<bool> TtyComSystem::present(const std::string& name) const
{
    std::string why;
    const auto device = device_for(name, why);
    const auto node = device ? kernel_.resolve(*device) : std::nullopt;
    NodeInfo info;
    if (!node || kernel_.stat(*node, info) != 0 || !info.char_device)
        return false;
    // The 8250 driver makes its ttyS nodes whether or not a UART answers
    // there; sysfs gives such a slot the port type 0 (unknown).
    const std::string tty = node->substr(node->rfind('/') + 1);
    const auto type = kernel_.read_text("/sys/class/tty/" + tty + "/type", 16);
    return !(type && type->substr(0, type->find_first_of(" \n")) == "0");
}

TtyComSystem::OpenPort* TtyComSystem::find(ComHandle h)
{
    auto it = open_.find(h);
    // A handle that was closed or never opened is stopped here and does not reach the kernel.
    if (it == open_.end()) {
        advice_ = "The COM port is not open.";
        return nullptr;
    }
    return &it->second;
}

void TtyComSystem::release(int fd)
{
    // Exclusive mode belongs to the terminal, not to this descriptor, so it would last beyond the
    // close while another process has the device open.
    kernel_.ioctl(fd, Request::TiocNxcl, nullptr);
    kernel_.close(fd);
}

ComHandle TtyComSystem::open(const std::string& name)
{
    advice_.clear();
    std::string why;
    const auto device = device_for(name, why);
    if (!device) {
        advice_ = why;
        return kInvalidComHandle;
    }
    if (std::string refusal = device_node_refusal(kernel_, *device); !refusal.empty()) {
        advice_ = refusal;
        return kInvalidComHandle;
    }
    // Non-blocking so that a port without carrier does not hang the open.
    const int fd = kernel_.open(*device, kOpenReadWrite | kOpenNoCtty | kOpenNonBlock);
    if (fd < 0) {
        advice_ = open_failure_advice(kernel_, DeviceKind::Tty, *device, -fd);
        return kInvalidComHandle;
    }
    int r = kernel_.ioctl(fd, Request::TiocExcl, nullptr);
    if (r < 0) {
        advice_ = open_failure_advice(kernel_, DeviceKind::Tty, *device, -r);
        kernel_.close(fd);
        return kInvalidComHandle;
    }
    r = kernel_.set_blocking(fd);
    if (r < 0) {
        advice_ = *device + ": " + error_text(-r) + ".";
        release(fd);
        return kInvalidComHandle;
    }
    open_[fd] = OpenPort{*device, std::nullopt};
    return fd;
}

bool TtyComSystem::read_record(ComHandle h, OpenPort& port, TermiosImage& out)
{
    const int r = kernel_.tcgetattr(h, out);
    if (r < 0) {
        advice_ = "The settings of " + port.device + " cannot be read: " + error_text(-r) + ".";
        return false;
    }
    port.record = out;
    return true;
}

TtyComSystem::OpenPort* TtyComSystem::port_with_record(ComHandle h, TermiosImage& out)
{
    OpenPort* port = find(h);
    if (!port)
        return nullptr;
    if (port->record) {
        out = *port->record;
        return port;
    }
    return read_record(h, *port, out) ? port : nullptr;
}

bool TtyComSystem::write_record(ComHandle h, OpenPort& port, const TermiosImage& record, const char* what)
{
    int r = kernel_.tcsetattr(h, record);
    TermiosImage now;
    if (r >= 0)
        r = kernel_.tcgetattr(h, now);
    // tcsetattr succeeds when any part of the change was taken: compare.
    if (r < 0 || !settings_taken(record, now)) {
        advice_ = std::string("The ") + what + " of " + port.device + " were refused" +
                  (r < 0 ? ": " + error_text(-r) : std::string()) + ".";
        // The device may now hold part of the change, so the cache is dropped and the next setter
        // reads the true state.
        port.record.reset();
        return false;
    }
    // What was read back is kept, not what was asked for, so the cache matches the device.
    port.record = now;
    return true;
}

bool TtyComSystem::get_state(ComHandle h, ComSettings& out)
{
    OpenPort* port = find(h);
    TermiosImage t;
    if (!port || !read_record(h, *port, t))
        return false;
    out = line_settings_of(t);
    return true;
}

bool TtyComSystem::set_state(ComHandle h, const ComSettings& settings)
{
    TermiosImage t;
    OpenPort* port = port_with_record(h, t);
    if (!port)
        return false;
    if (auto problem = apply_line_settings(t, settings)) {
        advice_ = port->device + ": " + *problem + ".";
        return false;
    }
    return write_record(h, *port, t, "settings");
}

bool TtyComSystem::set_timeouts(ComHandle h, const ComTimeouts& timeouts)
{
    TermiosImage t;
    OpenPort* port = port_with_record(h, t);
    if (!port)
        return false;
    apply_read_timeouts(t, timeouts);
    return write_record(h, *port, t, "time-outs");
}

bool TtyComSystem::escape(ComHandle h, ComEscape request)
{
    if (!find(h))
        return false;
    // The set and clear requests touch only the lines in the mask, so changing RTS leaves DTR
    // alone and no prior read is needed.
    int lines = 0;
    int r = 0;
    switch (request) {
    case ComEscape::SETRTS: lines = kLineRts; r = kernel_.ioctl(h, Request::TiocMBis, &lines); break;
    case ComEscape::CLRRTS: lines = kLineRts; r = kernel_.ioctl(h, Request::TiocMBic, &lines); break;
    case ComEscape::SETDTR: lines = kLineDtr; r = kernel_.ioctl(h, Request::TiocMBis, &lines); break;
    case ComEscape::CLRDTR: lines = kLineDtr; r = kernel_.ioctl(h, Request::TiocMBic, &lines); break;
    case ComEscape::SETBREAK: r = kernel_.ioctl(h, Request::TiocSBrk, nullptr); break;
    case ComEscape::CLRBREAK: r = kernel_.ioctl(h, Request::TiocCBrk, nullptr); break;
    }
    return r >= 0;
}

bool TtyComSystem::get_modem_status(ComHandle h, uint32_t& status)
{
    if (!find(h))
        return false;
    int lines = 0;
    if (kernel_.ioctl(h, Request::TiocMGet, &lines) < 0)
        return false;
    status = modem_status_of_lines(lines);
    return true;
}

bool TtyComSystem::close(ComHandle h)
{
    if (!find(h))
        return false;
    release(h);
    // The entry must go together with the descriptor, since the system may give the same number to
    // the next open.
    open_.erase(h);
    return true;
}

} // namespace tavrik::linux_hw
