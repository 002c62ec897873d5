// The seam over the real system calls.
#include "platform/linux/kernel.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/ppdev.h>
#include <linux/parport.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <cstdlib>
#include <fstream>
#include <vector>

#if (defined(__i386__) || defined(__x86_64__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
#define TAVRIK_HAVE_PORT_INSTRUCTIONS 1
#else
#define TAVRIK_HAVE_PORT_INSTRUCTIONS 0
#endif

namespace tavrik::linux_hw {

// Modem line masks go to and from the system calls untranslated, so these values must be equal; a
// mismatch stops the build.
static_assert(kLineDtr == TIOCM_DTR && kLineRts == TIOCM_RTS && kLineCts == TIOCM_CTS &&
              kLineCd == TIOCM_CAR && kLineRing == TIOCM_RNG && kLineDsr == TIOCM_DSR);
// The attribute calls below copy the full size of c_cc in both directions, which would overrun a
// smaller array in the image.
static_assert(sizeof(termios{}.c_cc) <= sizeof(TermiosImage{}.cc));

const char* request_name(Request r)
{
    switch (r) {
    case Request::PpExcl: return "PPEXCL";
    case Request::PpClaim: return "PPCLAIM";
    case Request::PpRelease: return "PPRELEASE";
    case Request::PpWData: return "PPWDATA";
    case Request::PpRData: return "PPRDATA";
    case Request::PpRStatus: return "PPRSTATUS";
    case Request::PpWControl: return "PPWCONTROL";
    case Request::PpDataDir: return "PPDATADIR";
    case Request::TiocExcl: return "TIOCEXCL";
    case Request::TiocNxcl: return "TIOCNXCL";
    case Request::TiocMBis: return "TIOCMBIS";
    case Request::TiocMBic: return "TIOCMBIC";
    case Request::TiocMGet: return "TIOCMGET";
    case Request::TiocSBrk: return "TIOCSBRK";
    case Request::TiocCBrk: return "TIOCCBRK";
    }
    return "?";
}

namespace {

// Turns the C convention of -1 plus errno into one negative number, so a missing file gives
// -ENOENT and a descriptor passes through unchanged. It must wrap the system call directly, before
// anything else can alter errno. Callers negate the number again to build their message.
int result(int r) { return r < 0 ? -errno : r; }

// ppdev requests whose argument is one byte.
int byte_ioctl_in(int fd, unsigned long request, const int* arg)
{
    if (!arg)
        return -EINVAL;
    // ppdev reads a single byte at the address, so handing it the int itself would give the wrong
    // byte on a big-endian machine.
    unsigned char b = static_cast<unsigned char>(*arg & 0xFF);
    return result(::ioctl(fd, request, &b));
}

int byte_ioctl_out(int fd, unsigned long request, int* arg)
{
    if (!arg)
        return -EINVAL;
    unsigned char b = 0;
    int r = result(::ioctl(fd, request, &b));
    // The whole int is assigned, not just its low byte, and on failure the caller's value stays
    // untouched.
    if (r >= 0)
        *arg = b;
    return r;
}

// For requests where the kernel reads or writes a full int at the address.
int int_ioctl(int fd, unsigned long request, int* arg)
{
    if (!arg)
        return -EINVAL;
    return result(::ioctl(fd, request, arg));
}

class RealKernel final : public Kernel {
public:
    int open(const std::string& path, int flags) override
    {
        // Keeps the descriptor from being inherited by a program started through exec.
        int f = O_CLOEXEC;
        f |= (flags & kOpenReadWrite) ? O_RDWR : O_RDONLY;
        // Without O_NOCTTY, opening a terminal device could make it the controlling terminal of
        // the process.
        if (flags & kOpenNoCtty)
            f |= O_NOCTTY;
        if (flags & kOpenNonBlock)
            f |= O_NONBLOCK;
        return result(::open(path.c_str(), f));
    }

    int close(int fd) override { return result(::close(fd)); }

    int ioctl(int fd, Request request, int* arg) override
    {
        switch (request) {
        case Request::PpExcl: return result(::ioctl(fd, PPEXCL));
        case Request::PpClaim: return result(::ioctl(fd, PPCLAIM));
        case Request::PpRelease: return result(::ioctl(fd, PPRELEASE));
        case Request::PpWData: return byte_ioctl_in(fd, PPWDATA, arg);
        case Request::PpRData: return byte_ioctl_out(fd, PPRDATA, arg);
        case Request::PpRStatus: return byte_ioctl_out(fd, PPRSTATUS, arg);
        case Request::PpWControl: return byte_ioctl_in(fd, PPWCONTROL, arg);
        case Request::PpDataDir: return int_ioctl(fd, PPDATADIR, arg);
        case Request::TiocExcl: return result(::ioctl(fd, TIOCEXCL));
        case Request::TiocNxcl: return result(::ioctl(fd, TIOCNXCL));
        case Request::TiocMBis: return int_ioctl(fd, TIOCMBIS, arg);
        case Request::TiocMBic: return int_ioctl(fd, TIOCMBIC, arg);
        case Request::TiocMGet: return int_ioctl(fd, TIOCMGET, arg);
        case Request::TiocSBrk: return result(::ioctl(fd, TIOCSBRK));
        case Request::TiocCBrk: return result(::ioctl(fd, TIOCCBRK));
        }
        return -EINVAL;
    }

    int set_blocking(int fd) override
    {
        // F_SETFL replaces the status flags as a set, so the present ones are read first and only
        // O_NONBLOCK is taken out.
        int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0)
            return -errno;
        return result(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK));
    }

    int tcgetattr(int fd, TermiosImage& out) override
    {
        termios t{};
        if (::tcgetattr(fd, &t) < 0)
            return -errno;
        // Resetting first keeps leftovers of the caller out of cc entries beyond the length of the
        // system's array.
        out = TermiosImage{};
        out.iflag = t.c_iflag;
        out.oflag = t.c_oflag;
        out.cflag = t.c_cflag;
        out.lflag = t.c_lflag;
        out.line = t.c_line;
        std::memcpy(out.cc.data(), t.c_cc, sizeof t.c_cc);
        // The speeds go through the accessor calls because POSIX does not fix where termios keeps
        // them.
        out.ispeed = ::cfgetispeed(&t);
        out.ospeed = ::cfgetospeed(&t);
        return 0;
    }

    int tcsetattr(int fd, const TermiosImage& in) override
    {
        termios t{};
        // Start from the system's record so that fields this image does not
        // carry stay as they are.
        if (::tcgetattr(fd, &t) < 0)
            return -errno;
        t.c_iflag = in.iflag;
        t.c_oflag = in.oflag;
        t.c_cflag = in.cflag;
        t.c_lflag = in.lflag;
        t.c_line = in.line;
        std::memcpy(t.c_cc, in.cc.data(), sizeof t.c_cc);
        // A speed the library does not accept is refused here, before anything reaches the device.
        if (::cfsetispeed(&t, in.ispeed) < 0 || ::cfsetospeed(&t, in.ospeed) < 0)
            return -errno;
        // TCSANOW applies the change at once, without waiting for pending output to drain.
        return result(::tcsetattr(fd, TCSANOW, &t));
    }

    int stat(const std::string& path, NodeInfo& out) override
    {
        struct stat st{};
        // stat follows symbolic links, so a link under /dev is described by its target.
        if (::stat(path.c_str(), &st) < 0)
            return -errno;
        out.char_device = S_ISCHR(st.st_mode);
        out.gid = st.st_gid;
        // Keeps the permission, set-id and sticky bits and drops the file type, which char_device
        // has already recorded.
        out.mode = st.st_mode & 07777;
        return 0;
    }

    std::optional<std::string> resolve(const std::string& path) override
    {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved)
            return std::nullopt;
        std::string out = resolved;
        std::free(resolved);
        return out;
    }

    std::optional<std::string> read_text(const std::string& path, std::size_t max_bytes) override
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::string text(max_bytes, '\0');
        in.read(text.data(), static_cast<std::streamsize>(max_bytes));
        // A file shorter than max_bytes sets the end and fail states but not bad, so it is no
        // error. A longer one is cut at max_bytes without notice.
        if (in.bad())
            return std::nullopt;
        text.resize(static_cast<std::size_t>(in.gcount()));
        return text;
    }

    std::vector<std::string> list_dir(const std::string& path) override
    {
        std::vector<std::string> names;
        DIR* d = ::opendir(path.c_str());
        // A directory that cannot be opened looks the same as an empty one; kernel_parports relies
        // on this when a listing does not exist.
        if (!d)
            return names;
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        ::closedir(d);
        return names;
    }

    std::string group_name(uint32_t gid) override
    {
        std::vector<char> buf(4096);
        group g{};
        group* found = nullptr;
        // For an unknown group the call returns 0 but leaves found null, so both are checked. A
        // record too large for the buffer also ends in an empty name.
        if (::getgrgid_r(gid, &g, buf.data(), buf.size(), &found) != 0 || !found)
            return {};
        // The name points into buf, so it has to be copied into the returned string before buf
        // goes away.
        return found->gr_name;
    }

    bool in_group(uint32_t gid) override
    {
        // The list from getgroups need not contain the effective group, hence the separate test.
        if (::getegid() == gid)
            return true;
        // A size of zero asks only for the number of groups.
        int n = ::getgroups(0, nullptr);
        if (n <= 0)
            return false;
        std::vector<gid_t> groups(static_cast<std::size_t>(n));
        n = ::getgroups(n, groups.data());
        // If the second call fails, n is -1 and the loop does not run, so the answer is false.
        for (int i = 0; i < n; ++i)
            if (groups[static_cast<std::size_t>(i)] == gid)
                return true;
        return false;
    }

#if TAVRIK_HAVE_PORT_INSTRUCTIONS
    int ioperm(uint16_t from, uint16_t count, bool on) override
    {
        return result(::ioperm(from, count, on ? 1 : 0));
    }
    uint8_t inb(uint16_t port) override { return ::inb(port); }
    // The C library's outb also takes the value first and the port second, the reverse of common
    // x86 manuals.
    void outb(uint8_t value, uint16_t port) override { ::outb(value, port); }
#else
    // This refusal is what shows that port instructions are lacking; the two methods below cannot
    // report an error.
    int ioperm(uint16_t, uint16_t, bool) override { return -ENOSYS; }
    uint8_t inb(uint16_t) override { return 0xFF; }
    void outb(uint8_t, uint16_t) override {}
#endif
};

} // namespace

// Built on the first call and kept until the program exits, so objects may hold the reference for
// their whole life.
Kernel& real_kernel()
{
    static RealKernel kernel;
    return kernel;
}

} // namespace tavrik::linux_hw
