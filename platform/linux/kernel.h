// The thin seam between the Linux back ends and the kernel: every system call
// they make (open, close, the ppdev and tty ioctls, the reads of /proc and
// /sys, ioperm and the port instructions) goes through one `Kernel`, so that
// the tests can run the back ends against a recorded fake.
//
// The header names requests and flags in its own terms, so that neither the
// tests nor the portable layers need a system header.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrik::linux_hw {

// Flags of `Kernel::open`; the descriptor is always close-on-exec.
inline constexpr int kOpenReadWrite = 0x1;
inline constexpr int kOpenNoCtty = 0x2;     // a tty does not become the controlling terminal
inline constexpr int kOpenNonBlock = 0x4;   // do not wait for the carrier on open

// The ioctl requests the back ends use.
enum class Request {
    PpExcl,      // PPEXCL: the next claim is exclusive
    PpClaim,     // PPCLAIM
    PpRelease,   // PPRELEASE
    PpWData,     // PPWDATA: arg in, data register
    PpRData,     // PPRDATA: arg out
    PpRStatus,   // PPRSTATUS: arg out
    PpWControl,  // PPWCONTROL: arg in, control register (strobe, auto-feed, init, select-in)
    PpDataDir,   // PPDATADIR: arg in, 0 = forward (output), non-zero = reverse
    TiocExcl,    // TIOCEXCL: no further opens of the tty
    TiocNxcl,    // TIOCNXCL
    TiocMBis,    // TIOCMBIS: arg in, modem lines to set
    TiocMBic,    // TIOCMBIC: arg in, modem lines to clear
    TiocMGet,    // TIOCMGET: arg out, modem lines
    TiocSBrk,    // TIOCSBRK: break on
    TiocCBrk,    // TIOCCBRK: break off
};

// The request's system name, e.g. "PPCLAIM".
const char* request_name(Request r);

// Modem-line bits of TIOCMBIS, TIOCMBIC and TIOCMGET (the kernel's values).
inline constexpr int kLineDtr = 0x002;
inline constexpr int kLineRts = 0x004;
inline constexpr int kLineCts = 0x020;
inline constexpr int kLineCd = 0x040;
inline constexpr int kLineRing = 0x080;
inline constexpr int kLineDsr = 0x100;

// A copy of the terminal settings record (struct termios), field by field.
// Speeds are the system's speed codes; tty_settings.h reads and changes them.
struct TermiosImage {
    uint32_t iflag = 0, oflag = 0, cflag = 0, lflag = 0;
    uint8_t line = 0;
    std::array<uint8_t, 32> cc{};
    uint32_t ispeed = 0, ospeed = 0;
    bool operator==(const TermiosImage&) const = default;
};

// What stat says about a device node.
struct NodeInfo {
    bool char_device = false;
    uint32_t gid = 0;
    uint32_t mode = 0;  // permission bits
};

class Kernel {
public:
    virtual ~Kernel() = default;
    // Results are >= 0 on success and -errno on failure.
    virtual int open(const std::string& path, int flags) = 0;
    virtual int close(int fd) = 0;
    // `arg` is read or written as the request says; null for requests without one.
    virtual int ioctl(int fd, Request request, int* arg) = 0;
    // Clears O_NONBLOCK on an open descriptor (fcntl F_GETFL / F_SETFL).
    virtual int set_blocking(int fd) = 0;
    virtual int tcgetattr(int fd, TermiosImage& out) = 0;
    virtual int tcsetattr(int fd, const TermiosImage& in) = 0;
    virtual int stat(const std::string& path, NodeInfo& out) = 0;
    // The path with every symbolic link followed (realpath); nothing when it
    // cannot be resolved (missing).
    virtual std::optional<std::string> resolve(const std::string& path) = 0;

    // A small text file of /proc or /sys, at most `max_bytes`; nothing when unreadable.
    virtual std::optional<std::string> read_text(const std::string& path, std::size_t max_bytes) = 0;
    // Names in a folder, unsorted; empty when it does not exist.
    virtual std::vector<std::string> list_dir(const std::string& path) = 0;

    // Name of a group id ("" when unknown) and whether this process is in it.
    virtual std::string group_name(uint32_t gid) = 0;
    virtual bool in_group(uint32_t gid) = 0;

    // Port instructions (x86 only; elsewhere ioperm fails with -ENOSYS).
    virtual int ioperm(uint16_t from, uint16_t count, bool on) = 0;
    virtual uint8_t inb(uint16_t port) = 0;
    virtual void outb(uint8_t value, uint16_t port) = 0;
};

// The kernel of this process.
Kernel& real_kernel();

} // namespace tavrik::linux_hw
