// A preloaded library that puts one simulated bench inside another
// program's process, so that a ppdev program of the field (avrdude's
// parallel-port programmer) can be timed on the same bench as Tavrik:
//
//   - open() of the parport node (TAVRIK_SHIM_PORT, default /dev/parport0)
//     gives a descriptor whose ppdev ioctls reach the bench's port 0378 with
//     the parallel programming adapter and the chip behind it, through the
//     tests' fake kernel and its bench device (claim rules included);
//   - every time call reads the bench's virtual clock (each read costs what
//     a tick read costs on the bench) and every sleep advances it, so the
//     device time is exact and nothing really sleeps;
//   - the chip is the one kept in the folder TAVRIK_SHIM_CHIP (a new chip
//     of TAVRIK_SHIM_PART, default ATmega8, when the folder holds none) and
//     is saved there at exit; TAVRIK_SHIM_REPORT names a file that then gets
//     the device time, the time slept, the count of time reads and of each
//     request, TAVRIK_SHIM_TRACE one for the chip's log.
//
// The bench starts on the first access of the port node or the first time
// call; until then the process is left alone.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "linux/bench_devices.h"

namespace {

using namespace tavrik;
using linux_hw::Request;

constexpr uint16_t kPortBase = 0x378;

const char* env_or(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

[[noreturn]] void give_up(const std::string& message)
{
    std::fprintf(stderr, "ppdev bench shim: %s\n", message.c_str());
    std::_Exit(127);
}

template <typename F>
F next_symbol(const char* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (!f)
        give_up(std::string("no ") + name + " to forward to");
    return reinterpret_cast<F>(f);
}

// The bench, its port node in the fake kernel and what the program asked.
class ShimBench {
public:
    ShimBench()
    {
        const char* chip = std::getenv("TAVRIK_SHIM_CHIP");
        if (!chip || !*chip)
            give_up("TAVRIK_SHIM_CHIP must name the chip's folder");
        folder_ = chip;
        if (sim::folder_holds_chip(folder_)) {
            if (std::string error = bench_.load_target(folder_); !error.empty())
                give_up(error);
        } else {
            try {
                bench_.insert_target(env_or("TAVRIK_SHIM_PART", "ATmega8"));
            } catch (const std::invalid_argument&) {
                give_up("the bench knows no part " + std::string(env_or("TAVRIK_SHIM_PART", "")));
            }
        }
        // As under tavrik-cli --sim: data bit 2 reaches the chip's clock pin.
        bench_.wire_rescue_clock(true);
        bench_.connect_parallel(kPortBase);
        kernel_.logging = false;
        kernel_.log_port_instructions = false;
        kernel_.add_parport(0, kPortBase, std::make_shared<linux_hw::fake::BenchParport>(bench_, kPortBase));
        if (const char* trace = std::getenv("TAVRIK_SHIM_TRACE"); trace && *trace) {
            trace_.open(trace);
            bench_.tracer().enable(true);
            bench_.tracer().write_to(&trace_);
        }
        realtime_start_ns_ = real_ns(CLOCK_REALTIME);
        monotonic_start_ns_ = real_ns(CLOCK_MONOTONIC);
    }

    ~ShimBench()
    {
        if (std::string error = bench_.save_target(folder_); !error.empty())
            std::fprintf(stderr, "ppdev bench shim: %s\n", error.c_str());
        if (const char* report = std::getenv("TAVRIK_SHIM_REPORT"); report && *report) {
            std::ofstream out(report);
            out << "device_ns=" << bench_.clock().now_ns() << '\n'
                << "slept_ns=" << slept_ns_ << '\n'
                << "time_reads=" << time_reads_ << '\n';
            for (const auto& [name, count] : requests_)
                out << name << '=' << count << '\n';
        }
        trace_.flush();
    }

    // A descriptor of /dev/null stands for the node, so that the program's
    // other calls on it (fcntl, close) behave.
    int open_port(int real_fd)
    {
        const int fd = kernel_.open("/dev/parport0", linux_hw::kOpenReadWrite);
        if (fd < 0)
            return fd;
        kernel_fds_[real_fd] = fd;
        return real_fd;
    }
    bool owns(int fd) const { return kernel_fds_.count(fd) != 0; }
    void close_port(int fd)
    {
        kernel_.close(kernel_fds_.at(fd));
        kernel_fds_.erase(fd);
    }

    // A ppdev request on the node: 0, or -errno.
    int request(int fd, unsigned long code, void* arg)
    {
        const int kfd = kernel_fds_.at(fd);
        auto* byte = static_cast<unsigned char*>(arg);
        switch (code) {
        case PPCLAIM: return pass(kfd, "PPCLAIM", Request::PpClaim, nullptr);
        case PPRELEASE: return pass(kfd, "PPRELEASE", Request::PpRelease, nullptr);
        case PPEXCL: return pass(kfd, "PPEXCL", Request::PpExcl, nullptr);
        case PPWDATA: return pass_byte_in(kfd, "PPWDATA", Request::PpWData, byte);
        case PPWCONTROL: return pass_byte_in(kfd, "PPWCONTROL", Request::PpWControl, byte);
        case PPRDATA: return pass_byte_out(kfd, "PPRDATA", Request::PpRData, byte);
        case PPRSTATUS: return pass_byte_out(kfd, "PPRSTATUS", Request::PpRStatus, byte);
        case PPDATADIR: {
            int dir = *static_cast<int*>(arg);
            return pass(kfd, "PPDATADIR", Request::PpDataDir, &dir);
        }
        // The requests the fake kernel does not know: the control register
        // read and changed under a mask, and the modes of a port that is
        // only ever used as a plain one.
        case PPRCONTROL:
            count("PPRCONTROL");
            if (!node().claimed)
                return -EINVAL;
            *byte = node().parport->read(2);
            return 0;
        case PPFCONTROL: {
            count("PPFCONTROL");
            if (!node().claimed)
                return -EINVAL;
            const auto* frob = static_cast<ppdev_frob_struct*>(arg);
            const uint8_t now = node().parport->read(2);
            node().parport->write(2, static_cast<uint8_t>((now & ~frob->mask) | (frob->val & frob->mask)));
            return 0;
        }
        case PPSETMODE:
        case PPNEGOT:
        case PPSETFLAGS:
            count("modes");
            return 0;
        case PPGETMODE:
            *static_cast<int*>(arg) = IEEE1284_MODE_COMPAT;
            return 0;
        default:
            std::fprintf(stderr, "ppdev bench shim: request 0x%lx is not simulated\n", code);
            return -ENOTTY;
        }
    }

    // The virtual clock read as the bench reads its tick (the read costs).
    uint64_t now_ns()
    {
        ++time_reads_;
        bench_.clock().tick_count();
        return bench_.clock().now_ns();
    }
    uint64_t realtime_ns() { return realtime_start_ns_ + now_ns(); }
    uint64_t monotonic_ns() { return monotonic_start_ns_ + now_ns(); }
    void sleep_ns(uint64_t ns)
    {
        slept_ns_ += ns;
        bench_.clock().advance_ns(ns);
    }

private:
    static uint64_t real_ns(clockid_t clock)
    {
        timespec t{};
        next_symbol<int (*)(clockid_t, timespec*)>("clock_gettime")(clock, &t);
        return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
    }
    linux_hw::fake::FakeNode& node() { return kernel_.nodes.at("/dev/parport0"); }
    void count(const char* name) { ++requests_[name]; }
    int pass(int kfd, const char* name, Request r, int* arg)
    {
        count(name);
        return kernel_.ioctl(kfd, r, arg);
    }
    int pass_byte_in(int kfd, const char* name, Request r, const unsigned char* byte)
    {
        int v = *byte;
        return pass(kfd, name, r, &v);
    }
    int pass_byte_out(int kfd, const char* name, Request r, unsigned char* byte)
    {
        int v = 0;
        const int result = pass(kfd, name, r, &v);
        if (result == 0)
            *byte = static_cast<unsigned char>(v);
        return result;
    }

    sim::Bench bench_;
    linux_hw::fake::FakeKernel kernel_;
    std::string folder_;
    std::ofstream trace_;
    std::map<int, int> kernel_fds_;  // the program's descriptor -> the fake kernel's
    std::map<std::string, uint64_t> requests_;
    uint64_t time_reads_ = 0;
    uint64_t slept_ns_ = 0;
    uint64_t realtime_start_ns_ = 0;
    uint64_t monotonic_start_ns_ = 0;
};

std::unique_ptr<ShimBench> the_bench;
bool at_exit_registered = false;

ShimBench& bench()
{
    if (!the_bench) {
        the_bench = std::make_unique<ShimBench>();
        if (!at_exit_registered) {
            at_exit_registered = true;
            std::atexit([] { the_bench.reset(); });
        }
    }
    return *the_bench;
}

int failed(int negative_errno)
{
    if (negative_errno >= 0)
        return negative_errno;
    errno = -negative_errno;
    return -1;
}

timespec to_timespec(uint64_t ns)
{
    return {static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
}

uint64_t ns_of(const timespec& t)
{
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

uint64_t ns_of(const timeval& t)
{
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_usec) * 1000u;
}

bool is_port(const char* path)
{
    static const std::string port = env_or("TAVRIK_SHIM_PORT", "/dev/parport0");
    return path && port == path;
}

// The mode an open that creates a file passes after its flags.
mode_t mode_argument(int flags, va_list ap)
{
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return creates ? va_arg(ap, mode_t) : 0;
}

int open_node(const char* path, int flags, mode_t mode, int (*forward)(const char*, int, ...))
{
    if (!is_port(path))
        return forward(path, flags, mode);
    const int real_fd = forward("/dev/null", O_RDWR | (flags & O_CLOEXEC));
    if (real_fd < 0)
        return real_fd;
    const int fd = bench().open_port(real_fd);
    if (fd < 0)
        next_symbol<int (*)(int)>("close")(real_fd);
    return failed(fd);
}

bool no_descriptors(int nfds, fd_set* r, fd_set* w, fd_set* e)
{
    for (int fd = 0; fd < nfds; ++fd)
        if ((r && FD_ISSET(fd, r)) || (w && FD_ISSET(fd, w)) || (e && FD_ISSET(fd, e)))
            return false;
    return true;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = mode_argument(flags, ap);
    va_end(ap);
    static auto forward = next_symbol<int (*)(const char*, int, ...)>("open");
    return open_node(path, flags, mode, forward);
}

int open64(const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = mode_argument(flags, ap);
    va_end(ap);
    static auto forward = next_symbol<int (*)(const char*, int, ...)>("open64");
    return open_node(path, flags, mode, forward);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = mode_argument(flags, ap);
    va_end(ap);
    if (path[0] == '/' && is_port(path))
        return open(path, flags, mode);
    static auto forward = next_symbol<int (*)(int, const char*, int, ...)>("openat");
    return forward(dirfd, path, flags, mode);
}

int close(int fd)
{
    static auto forward = next_symbol<int (*)(int)>("close");
    if (the_bench && the_bench->owns(fd))
        the_bench->close_port(fd);
    return forward(fd);
}

int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (the_bench && the_bench->owns(fd))
        return failed(the_bench->request(fd, request, arg));
    static auto forward = next_symbol<int (*)(int, unsigned long, ...)>("ioctl");
    return forward(fd, request, arg);
}

int clock_gettime(clockid_t clock, timespec* t) noexcept
{
    switch (clock) {
    case CLOCK_REALTIME:
    case CLOCK_REALTIME_COARSE:
        *t = to_timespec(bench().realtime_ns());
        return 0;
    case CLOCK_MONOTONIC:
    case CLOCK_MONOTONIC_RAW:
    case CLOCK_MONOTONIC_COARSE:
    case CLOCK_BOOTTIME:
        *t = to_timespec(bench().monotonic_ns());
        return 0;
    default: {
        static auto forward = next_symbol<int (*)(clockid_t, timespec*)>("clock_gettime");
        return forward(clock, t);
    }
    }
}

int gettimeofday(timeval* tv, void*) noexcept
{
    const uint64_t ns = bench().realtime_ns();
    tv->tv_sec = static_cast<time_t>(ns / 1000000000u);
    tv->tv_usec = static_cast<suseconds_t>(ns % 1000000000u / 1000u);
    return 0;
}

time_t time(time_t* out) noexcept
{
    const auto seconds = static_cast<time_t>(bench().realtime_ns() / 1000000000u);
    if (out)
        *out = seconds;
    return seconds;
}

int usleep(useconds_t us)
{
    bench().sleep_ns(uint64_t{us} * 1000u);
    return 0;
}

unsigned int sleep(unsigned int seconds)
{
    bench().sleep_ns(uint64_t{seconds} * 1000000000u);
    return 0;
}

int nanosleep(const timespec* req, timespec* rem)
{
    bench().sleep_ns(ns_of(*req));
    if (rem)
        *rem = {};
    return 0;
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* req, timespec* rem)
{
    if (flags & TIMER_ABSTIME) {
        timespec now{};
        clock_gettime(clock, &now);
        if (ns_of(*req) > ns_of(now))
            bench().sleep_ns(ns_of(*req) - ns_of(now));
    } else {
        bench().sleep_ns(ns_of(*req));
    }
    if (rem)
        *rem = {};
    return 0;
}

// A select or poll on no descriptor is a sleep; one with descriptors waits
// for them for real.
int select(int nfds, fd_set* r, fd_set* w, fd_set* e, timeval* timeout)
{
    if (timeout && no_descriptors(nfds, r, w, e)) {
        bench().sleep_ns(ns_of(*timeout));
        *timeout = {};
        return 0;
    }
    static auto forward = next_symbol<int (*)(int, fd_set*, fd_set*, fd_set*, timeval*)>("select");
    return forward(nfds, r, w, e, timeout);
}

int poll(pollfd* fds, nfds_t n, int timeout_ms)
{
    if (n == 0 && timeout_ms > 0) {
        bench().sleep_ns(uint64_t(timeout_ms) * 1000000u);
        return 0;
    }
    static auto forward = next_symbol<int (*)(pollfd*, nfds_t, int)>("poll");
    return forward(fds, n, timeout_ms);
}

} // extern "C"
