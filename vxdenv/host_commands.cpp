/*
 * Turns the command line into a list of requests and plays them through the driver as a Win32
 * client would. Parsing stops at the first argument it cannot use and returns a message, so the
 * options may then be half filled. Running opens one handle, packs each command into the five-byte
 * request, sends it, prints a line and goes on after a failure; the handle is closed before the
 * driver is unloaded.
 */
#include "vxdenv/host_commands.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "vornex/port_request.h"

namespace tavrik::vxdenv {

namespace {

std::string hex2(unsigned v)
{
    char buf[4];
    // The mask keeps the result at two digits, which with the terminator fit the buffer.
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFFu);
    return buf;
}

// A whole argument as a number in `base`, nothing when it is not one.
template <typename T>
std::optional<T> number(std::string_view text, int base)
{
    T v{};
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v, base);
    // from_chars stops at the first character that does not belong to the number, so p != end is
    // what refuses "12x". A value too large for T comes back through ec, and a leading blank or
    // plus sign is refused as well.
    if (text.empty() || ec != std::errc() || p != end)
        return std::nullopt;
    return v;
}

// Decimal, or hexadecimal after 0x.
std::optional<uint8_t> byte_value(std::string_view text)
{
    // Parsed wider than a byte so that 256 is seen as too large instead of wrapping to 0. A bare
    // "0x" is too short for the hexadecimal branch and fails as decimal at the x; "-1" fails
    // because from_chars takes no minus for an unsigned type.
    std::optional<unsigned> v;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        v = number<unsigned>(text.substr(2), 16);
    else
        v = number<unsigned>(text, 10);
    if (!v || *v > 0xFF)
        return std::nullopt;
    return static_cast<uint8_t>(*v);
}

// 0278, 0378 or 03BC, also written with 0x.
std::optional<uint16_t> bench_port(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    // Read as hexadecimal with or without the prefix, so "378", "0378" and "0x378" all give 0x378.
    const auto v = number<unsigned>(text, 16);
    if (v && (*v == 0x278 || *v == 0x378 || *v == 0x3BC))
        return static_cast<uint16_t>(*v);
    return std::nullopt;
}

const char* request_word(HostRequest r)
{
    switch (r) {
    case HostRequest::Status: return "status";
    case HostRequest::Data: return "data";
    case HostRequest::Control: return "control";
    }
    return "";
}

} // namespace

std::string parse_host_arguments(const std::vector<std::string>& args, HostOptions& options)
{
    // Starts from the defaults, so nothing from an earlier use of the same object survives.
    options = HostOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (a == "--sim") {
            options.sim = true;
        } else if (a == "--sim-without") {
            if (i + 1 == args.size())
                return "--sim-without needs a port: 0278, 0378 or 03BC";
            // The check above makes this step past the option valid. From here on args[i] is the
            // port text, which the message below quotes.
            const auto base = bench_port(args[++i]);
            if (!base)
                return "the bench has no port '" + args[i] + "' (choose 0278, 0378 or 03BC)";
            options.sim_without.push_back(*base);
        } else if (a == "status" || a == "data" || a == "control") {
            HostCommand c;
            c.request = a == "status" ? HostRequest::Status : a == "data" ? HostRequest::Data : HostRequest::Control;
            if (i + 1 == args.size())
                return a + " needs an LPT index";
            const auto index = number<int32_t>(args[++i], 10);
            // Only the form is checked: "status 7" passes here and is refused by the driver, while
            // "status x" stops here.
            if (!index)
                return "'" + args[i] + "' is no LPT index (a whole number, 1 to 3 for LPT1 to LPT3)";
            c.index = *index;
            if (c.request != HostRequest::Status) {
                // args[i] is still the index at this point, so a lone "data 1" is answered with
                // "data 1 needs a value".
                if (i + 1 == args.size())
                    return a + " " + args[i] + " needs a value (0 to 255, or 0x00 to 0xFF)";
                const auto value = byte_value(args[++i]);
                if (!value)
                    return "'" + args[i] + "' is no byte value (0 to 255, or 0x00 to 0xFF)";
                c.value = *value;
            }
            options.commands.push_back(c);
        } else {
            return "'" + a + "' is not understood; see --help";
        }
    }
    // Checked after the loop because help and version may stand anywhere and need no request.
    if (options.commands.empty() && !options.help && !options.version)
        return "no request given; see --help";
    // Also left until the end, so that --sim may follow --sim-without on the command line.
    if (!options.sim && !options.sim_without.empty())
        return "--sim-without works only with --sim";
    return {};
}

std::string host_usage_text()
{
    return "usage: vornex-host [--sim [--sim-without PORT]...] REQUEST...\n"
           "\n"
           "Loads the parallel-port driver VORNEX in a Windows 9x environment played on this\n"
           "machine, opens it as a Win32 program does and sends each request to it.\n"
           "\n"
           "Requests (N is the LPT index: 1, 2 or 3; the driver refuses others):\n"
           "  status N          read the status register of LPTn (bits 3..7)\n"
           "  data N VALUE      write VALUE (0..255 or 0x00..0xFF) to the data register\n"
           "  control N VALUE   write VALUE AND 0x0F to the control register\n"
           "\n"
           "Options:\n"
           "  --sim                the simulated bench: LPT1 03BC, LPT2 0378, LPT3 0278, and\n"
           "                       the ports' registers shown at the end\n"
           "  --sim-without PORT   take the bench's port 0278, 0378 or 03BC out (repeatable)\n"
           "  --help, --version\n"
           "\n"
           "Without --sim the driver reaches this machine's parallel ports through ppdev.\n"
           "Exit status: 0 when every request succeeded, otherwise 1.\n";
}

bool run_host_commands(Win9xEnvironment& env, const std::vector<HostCommand>& commands, std::ostream& out)
{
    const Handle h = env.create_file(vornex::kDevicePath);
    if (h == INVALID_HANDLE_VALUE) {
        out << "the driver cannot be opened (error " << env.last_error() << ")\n";
        return false;
    }
    bool all_ok = true;
    for (const HostCommand& c : commands) {
        uint8_t in[vornex::kPortRequestSize];
        // For "data 1 0x55" the buffer holds 01 00 00 00 55. A status request carries the value 0,
        // which the driver does not use.
        vornex::store_port_request({c.index, c.value}, in);
        uint8_t status = 0;
        uint32_t returned = 0;
        const uint32_t code = c.request == HostRequest::Status ? vornex::IOCTL_READ_STATUS
                              : c.request == HostRequest::Data  ? vornex::IOCTL_WRITE_DATA
                                                                : vornex::IOCTL_WRITE_CONTROL;
        const bool ok = env.device_io_control(h, code, in, sizeof in, &status, sizeof status, &returned);
        out << request_word(c.request) << ' ' << c.index;
        if (c.request != HostRequest::Status)
            out << ' ' << hex2(c.value);
        if (!ok)
            out << ": failed, error " << env.last_error() << '\n';
        else if (c.request == HostRequest::Status)
            out << ": " << hex2(status) << '\n';
        else
            out << ": done\n";
        // A failure is remembered but does not end the loop, so later requests are still sent;
        // with three commands and the second refused, three lines are printed and the result is
        // false.
        all_ok = all_ok && ok;
    }
    env.close_handle(h);
    env.unload();
    return all_ok;
}

} // namespace tavrik::vxdenv
