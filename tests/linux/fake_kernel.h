// A recorded fake of the kernel behind the Linux back ends' seam. It keeps
// device nodes (ppdev parallel ports and ttys) with the kernel's rules that
// matter here: a ppdev port must be claimed before any register request,
// PPEXCL comes before the claim and makes it fail while another driver
// holds the port, a tty with TIOCEXCL refuses further opens. Every open,
// close, ioctl and settings call is logged by device path, in order.
#pragma once

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/kernel.h"
#include "platform/linux/tty_settings.h"

namespace tavrik::linux_hw::fake {

inline constexpr uint32_t kLpGroup = 7;
inline constexpr uint32_t kDialoutGroup = 20;

// What sits behind a ppdev node: the three registers by offset.
class ParportModel {
public:
    virtual ~ParportModel() = default;
    virtual void write(unsigned offset, uint8_t value) = 0;
    virtual uint8_t read(unsigned offset) = 0;
};

// Plain registers: the data register reads back, the status register shows
// `status`, the control register keeps what was written.
class RegisterParport final : public ParportModel {
public:
    void write(unsigned offset, uint8_t value) override
    {
        if (offset == 0)
            data = value;
        else if (offset == 2)
            control = value;
    }
    uint8_t read(unsigned offset) override { return offset == 0 ? data : offset == 1 ? status : control; }
    uint8_t data = 0, status = 0x7F, control = 0x0C;
};

// What sits behind a tty node: the modem lines.
class TtyModel {
public:
    virtual ~TtyModel() = default;
    // 0 when the port can be opened, else the errno.
    virtual int open() { return 0; }
    virtual void close() {}
    virtual void set_lines(int mask, bool on) = 0;
    virtual void set_break(bool on) = 0;
    // Output and input lines as TIOCMGET gives them.
    virtual int lines() = 0;
};

// Output lines kept as set; the inputs follow `inputs` (nothing attached by default).
class LineTty final : public TtyModel {
public:
    void set_lines(int mask, bool on) override { out = on ? (out | mask) : (out & ~mask); }
    void set_break(bool on) override { break_on = on; }
    int lines() override { return out | (inputs ? inputs(out, break_on) : 0); }
    int out = 0;
    bool break_on = false;
    std::function<int(int out, bool break_on)> inputs;
};

// The adapters' loop-backs: Kavix1 shows the break state on RING, Kavix2 DTR on DSR.
inline int kavix1_loop(int, bool break_on) { return break_on ? kLineRing : 0; }
inline int kavix2_loop(int out, bool) { return (out & kLineDtr) ? kLineDsr : 0; }

struct FakeNode {
    enum class Kind { Parport, Tty, Plain } kind = Kind::Plain;
    NodeInfo info{true, 0, 0660};
    int open_error = 0;                    // errno of every open
    std::map<Request, int> failing;        // errno of a request
    // ppdev
    std::shared_ptr<ParportModel> parport;
    bool held_by_other_driver = false;     // the printer driver has the port registered
    bool claimed = false;
    bool reverse = false;
    // tty
    std::shared_ptr<TtyModel> tty;
    TermiosImage termios = termios_with(1200, 7, ComParity::Even, ComStopBits::One);
    int tcgetattr_error = 0, tcsetattr_error = 0;
    bool keeps_speed = false;              // the driver takes the record but not its speed
    bool exclusive = false;
    int open_count = 0;  // open now
    int opens = 0;       // successful opens so far
};

class FakeKernel final : public Kernel {
public:
    std::vector<std::string> log;
    std::map<std::string, FakeNode> nodes;
    std::map<std::string, std::string> links;   // symbolic links: path -> where they lead
    std::map<std::string, std::string> files;  // /proc and /sys texts
    std::map<uint32_t, std::string> groups{{0, "root"}, {kLpGroup, "lp"}, {kDialoutGroup, "dialout"}};
    std::set<uint32_t> my_groups;
    int ioperm_error = 0;
    std::set<uint16_t> permitted;               // ports opened with ioperm
    std::map<uint16_t, uint8_t> io;             // what inb reads
    std::vector<std::pair<uint16_t, uint8_t>> outs;
    bool log_port_instructions = true;
    // The log can be switched off for long runs.
    bool logging = true;

    // A ppdev node /dev/parportN; with `base` the kernel lists it in /proc
    // at that address, and /sys/class/ppdev shows it.
    FakeNode& add_parport(int n, std::optional<uint16_t> base,
                          std::shared_ptr<ParportModel> model = std::make_shared<RegisterParport>())
    {
        FakeNode& node = nodes["/dev/parport" + std::to_string(n)];
        node.kind = FakeNode::Kind::Parport;
        node.info = NodeInfo{true, kLpGroup, 0660};
        node.parport = std::move(model);
        if (base)
            list_parport_in_proc(n, *base);
        files["/sys/class/ppdev/parport" + std::to_string(n) + "/dev"] = "99:" + std::to_string(n) + "\n";
        return node;
    }
    // A parallel port the kernel knows (parport_pc) without a ppdev node.
    void list_parport_in_proc(int n, uint16_t base)
    {
        files["/proc/sys/dev/parport/parport" + std::to_string(n) + "/base-addr"] =
            std::to_string(base) + "\t" + std::to_string(base + 0x400) + "\n";
    }
    FakeNode& add_tty(const std::string& path, std::shared_ptr<TtyModel> model = std::make_shared<LineTty>())
    {
        FakeNode& node = nodes[path];
        node.kind = FakeNode::Kind::Tty;
        node.info = NodeInfo{true, kDialoutGroup, 0660};
        node.tty = std::move(model);
        return node;
    }
    const std::string& path_of(int fd) const { return fds_.at(fd).path; }
    void clear_log() { log.clear(); }
    bool any_open() const { return !fds_.empty(); }

    int open(const std::string& path, int flags) override
    {
        std::string f = (flags & kOpenReadWrite) ? "rw" : "r";
        if (flags & kOpenNoCtty)
            f += ",noctty";
        if (flags & kOpenNonBlock)
            f += ",nonblock";
        note("open " + path + " " + f);
        // A symbolic link opens the node it leads to.
        auto link = links.find(path);
        auto it = nodes.find(link == links.end() ? path : link->second);
        if (it == nodes.end())
            return -ENOENT;
        FakeNode& node = it->second;
        if (node.open_error)
            return -node.open_error;
        if (node.kind == FakeNode::Kind::Tty) {
            if (node.exclusive)
                return -EBUSY;
            if (int e = node.tty->open())
                return -e;
        }
        ++node.open_count;
        ++node.opens;
        const int fd = next_fd_++;
        fds_[fd] = Fd{it->first};
        return fd;
    }

    int close(int fd) override
    {
        auto it = fds_.find(fd);
        if (it == fds_.end())
            return -EBADF;
        FakeNode& node = nodes.at(it->second.path);
        note("close " + it->second.path);
        if (it->second.claimed)
            node.claimed = false;  // ppdev releases a claim left at close
        if (--node.open_count == 0 && node.kind == FakeNode::Kind::Tty) {
            node.exclusive = false;
            node.tty->close();
        }
        fds_.erase(it);
        return 0;
    }

    int ioctl(int fd, Request request, int* arg) override
    {
        auto it = fds_.find(fd);
        if (it == fds_.end())
            return -EBADF;
        Fd& f = it->second;
        FakeNode& node = nodes.at(f.path);
        if (logging)
            note("ioctl " + f.path + " " + request_name(request) + argument(request, arg));
        if (auto e = node.failing.find(request); e != node.failing.end())
            return -e->second;
        const bool pp = request <= Request::PpDataDir;
        if (node.kind == FakeNode::Kind::Plain || pp != (node.kind == FakeNode::Kind::Parport))
            return -ENOTTY;
        return pp ? parport_request(f, node, request, arg) : tty_request(node, request, arg);
    }

    int set_blocking(int fd) override
    {
        if (!fds_.count(fd))
            return -EBADF;
        note("fcntl " + path_of(fd) + " blocking");
        return 0;
    }

    int tcgetattr(int fd, TermiosImage& out) override
    {
        if (!fds_.count(fd))
            return -EBADF;
        FakeNode& node = nodes.at(path_of(fd));
        note("tcgetattr " + path_of(fd));
        if (node.kind != FakeNode::Kind::Tty)
            return -ENOTTY;
        if (node.tcgetattr_error)
            return -node.tcgetattr_error;
        out = node.termios;
        return 0;
    }

    int tcsetattr(int fd, const TermiosImage& in) override
    {
        if (!fds_.count(fd))
            return -EBADF;
        FakeNode& node = nodes.at(path_of(fd));
        note("tcsetattr " + path_of(fd) + " " + line_summary(in));
        if (node.kind != FakeNode::Kind::Tty)
            return -ENOTTY;
        if (node.tcsetattr_error)
            return -node.tcsetattr_error;
        const TermiosImage old = node.termios;
        node.termios = in;
        if (node.keeps_speed) {
            node.termios.ispeed = old.ispeed;
            node.termios.ospeed = old.ospeed;
            node.termios.cflag = in.cflag;
        }
        return 0;
    }

    std::optional<std::string> resolve(const std::string& path) override
    {
        if (auto it = links.find(path); it != links.end())
            return it->second;
        if (nodes.count(path))
            return path;
        return std::nullopt;
    }

    int stat(const std::string& path, NodeInfo& out) override
    {
        auto it = nodes.find(path);
        if (it == nodes.end())
            return -ENOENT;
        out = it->second.info;
        return 0;
    }

    std::optional<std::string> read_text(const std::string& path, std::size_t max_bytes) override
    {
        auto it = files.find(path);
        if (it == files.end())
            return std::nullopt;
        return it->second.substr(0, max_bytes);
    }

    std::vector<std::string> list_dir(const std::string& path) override
    {
        std::set<std::string> names;
        const std::string prefix = path + "/";
        auto collect = [&](const std::string& p) {
            if (p.compare(0, prefix.size(), prefix) == 0) {
                std::string rest = p.substr(prefix.size());
                names.insert(rest.substr(0, rest.find('/')));
            }
        };
        for (const auto& [p, node] : nodes)
            collect(p);
        for (const auto& [p, text] : files)
            collect(p);
        return {names.begin(), names.end()};
    }

    std::string group_name(uint32_t gid) override
    {
        auto it = groups.find(gid);
        return it == groups.end() ? std::string() : it->second;
    }
    bool in_group(uint32_t gid) override { return my_groups.count(gid) != 0; }

    int ioperm(uint16_t from, uint16_t count, bool on) override
    {
        note("ioperm " + hex(from, 3) + " " + std::to_string(count) + (on ? " on" : " off"));
        if (ioperm_error)
            return -ioperm_error;
        for (uint16_t p = from; p < from + count; ++p) {
            if (on)
                permitted.insert(p);
            else
                permitted.erase(p);
        }
        return 0;
    }
    uint8_t inb(uint16_t port) override
    {
        if (log_port_instructions)
            note("inb " + hex(port, 3));
        if (!permitted.count(port))
            ++faults;
        if (in_hook)
            return in_hook(port);
        auto it = io.find(port);
        return it == io.end() ? 0xFF : it->second;
    }
    void outb(uint8_t value, uint16_t port) override
    {
        if (log_port_instructions)
            note("outb " + hex(port, 3) + " " + hex(value, 2));
        if (!permitted.count(port))
            ++faults;
        if (out_hook)
            return out_hook(port, value);
        outs.emplace_back(port, value);
        io[port] = value;
    }
    // Where the port instructions go instead of `io`, when set.
    std::function<uint8_t(uint16_t)> in_hook;
    std::function<void(uint16_t, uint8_t)> out_hook;
    // Port instructions on ports without permission (a real process would fault).
    int faults = 0;

    static std::string hex(unsigned v, int digits)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%0*x", digits, v);
        return buf;
    }

private:
    struct Fd {
        std::string path;
        bool excl = false;
        bool claimed = false;
    };

    void note(const std::string& s)
    {
        if (logging)
            log.push_back(s);
    }

    static std::string argument(Request r, const int* arg)
    {
        if (!arg)
            return "";
        switch (r) {
        case Request::PpWData:
        case Request::PpWControl:
            return " " + hex(static_cast<unsigned>(*arg), 2);
        case Request::PpDataDir:
            return *arg ? " reverse" : " forward";
        case Request::TiocMBis:
        case Request::TiocMBic: {
            std::string s;
            if (*arg & kLineRts)
                s += " RTS";
            if (*arg & kLineDtr)
                s += " DTR";
            return s;
        }
        default:
            return "";
        }
    }

    int parport_request(Fd& f, FakeNode& node, Request r, int* arg)
    {
        switch (r) {
        case Request::PpExcl:
            if (f.claimed)
                return -EINVAL;
            f.excl = true;
            return 0;
        case Request::PpClaim:
            if (f.claimed)
                return -EINVAL;
            // An exclusive registration is refused while anybody else has the
            // port (ppdev answers ENXIO); a shared claim would wait for it.
            if (f.excl && (node.claimed || node.held_by_other_driver))
                return -ENXIO;
            if (node.claimed || node.held_by_other_driver)
                return -EAGAIN;
            f.claimed = node.claimed = true;
            return 0;
        case Request::PpRelease:
            if (!f.claimed)
                return -EINVAL;
            f.claimed = node.claimed = false;
            return 0;
        default:
            break;
        }
        if (!f.claimed)
            return -EINVAL;  // ppdev: claim the port first
        ParportModel& m = *node.parport;
        switch (r) {
        case Request::PpWData: m.write(0, static_cast<uint8_t>(*arg)); return 0;
        case Request::PpRData: *arg = m.read(0); return 0;
        case Request::PpRStatus: *arg = m.read(1); return 0;
        case Request::PpWControl: m.write(2, static_cast<uint8_t>(*arg)); return 0;
        case Request::PpDataDir:
            node.reverse = *arg != 0;
            m.write(2, static_cast<uint8_t>((m.read(2) & ~0x20) | (node.reverse ? 0x20 : 0)));
            return 0;
        default: return -EINVAL;
        }
    }

    int tty_request(FakeNode& node, Request r, int* arg)
    {
        TtyModel& m = *node.tty;
        switch (r) {
        case Request::TiocExcl: node.exclusive = true; return 0;
        case Request::TiocNxcl: node.exclusive = false; return 0;
        case Request::TiocMBis: m.set_lines(*arg, true); return 0;
        case Request::TiocMBic: m.set_lines(*arg, false); return 0;
        case Request::TiocMGet: *arg = m.lines(); return 0;
        case Request::TiocSBrk: m.set_break(true); return 0;
        case Request::TiocCBrk: m.set_break(false); return 0;
        default: return -EINVAL;
        }
    }

    std::map<int, Fd> fds_;
    int next_fd_ = 3;
};

} // namespace tavrik::linux_hw::fake
