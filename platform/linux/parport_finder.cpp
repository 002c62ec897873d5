#include "platform/linux/parport_finder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tavrik::linux_hw {

namespace {

// "parport12" -> 12; nothing for other names.
std::optional<int> parport_number(const std::string& name)
{
    constexpr std::string_view prefix = "parport";
    if (name.size() <= prefix.size() || !name.starts_with(prefix))
        return std::nullopt;
    int n = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n < 0 || n > 255)
        return std::nullopt;
    return n;
}

// base-addr holds "<base>\t<base_hi>" in decimal.
std::optional<uint16_t> parse_base(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    unsigned long v = 0;
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    // Parsing stops at the tab, so the second number is ignored: "888\t1912" gives 888, which is
    // 0x378.
    if (ec != std::errc() || end == text.data() + i || v > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(v);
}

std::string hex4(uint16_t v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
    return buf;
}

bool is_legacy(uint16_t base) { return base == 0x278 || base == 0x378 || base == 0x3BC; }

std::string listing(const std::vector<KernelParport>& ports)
{
    std::string out;
    for (const auto& p : ports) {
        if (!out.empty())
            out += ", ";
        out += "parport" + std::to_string(p.number);
        if (p.base)
            out += " at " + hex4(*p.base);
    }
    return out;
}

} // namespace

// Only the first of the three directories supplies base addresses; the other two can add a number
// but leave its base unset.
std::vector<KernelParport> kernel_parports(Kernel& kernel)
{
    std::vector<KernelParport> ports;
    auto add = [&](int n) {
        auto it = std::find_if(ports.begin(), ports.end(), [&](const KernelParport& p) { return p.number == n; });
        // A number already listed is left alone, so a later directory cannot wipe the base found
        // earlier.
        if (it == ports.end())
            ports.push_back({n, std::nullopt});
    };
    for (const auto& name : kernel.list_dir("/proc/sys/dev/parport"))
        if (auto n = parport_number(name)) {
            add(*n);
            if (auto text = kernel.read_text("/proc/sys/dev/parport/" + name + "/base-addr", 64))
                for (auto& p : ports)
                    if (p.number == *n)
                        p.base = parse_base(*text);
        }
    for (const auto& name : kernel.list_dir("/sys/class/ppdev"))
        if (auto n = parport_number(name))
            add(*n);
    for (const auto& name : kernel.list_dir("/dev"))
        if (auto n = parport_number(name))
            add(*n);
    // The order shows in the messages and also decides which port wins if two report the same
    // base: the lowest number.
    std::sort(ports.begin(), ports.end(),
              [](const KernelParport& a, const KernelParport& b) { return a.number < b.number; });
    return ports;
}

bool any_parport(Kernel& kernel, const PortSettings& settings)
{
    return !settings.lpt_devices.empty() || !kernel_parports(kernel).empty();
}

ParportChoice choose_parport(Kernel& kernel, const PortSettings& settings, uint16_t base)
{
    const std::string key = lpt_key(base);
    if (auto it = settings.refused.find(key); it != settings.refused.end())
        return {{}, it->second};
    if (auto it = settings.lpt_devices.find(base); it != settings.lpt_devices.end())
        return {it->second, {}};
    if (!is_legacy(base))
        return {{}, "There is no parallel port at " + hex4(base) + "."};

    const auto ports = kernel_parports(kernel);
    // An unset base compares unequal to every address, so ports of unknown base are passed over
    // here.
    for (const auto& p : ports)
        if (p.base == base)
            return {"/dev/parport" + std::to_string(p.number), {}};

    const int fallback = base == 0x378 ? 0 : base == 0x278 ? 1 : 2;
    auto it = std::find_if(ports.begin(), ports.end(), [&](const KernelParport& p) { return p.number == fallback; });
    // Asked for 0x378, a parport0 reported at 0x278 is refused, but a parport0 with no base or one
    // outside the three addresses is still accepted below.
    if (it != ports.end() && it->base && is_legacy(*it->base))
        return {{}, "The kernel lists no parallel port at " + hex4(base) + " (it lists " + listing(ports) +
                        "): choose that address in the Port menu, or name a device in tavrik-ports.cfg "
                        "(" + key + "=/dev/parportN)."};
    if (it == ports.end() && !ports.empty())
        return {{}, "The kernel lists no parallel port at " + hex4(base) + " (it lists " + listing(ports) +
                        "): choose a listed port in the Port menu, or name a device in tavrik-ports.cfg "
                        "(" + key + "=/dev/parportN)."};
    // Reached when the fallback port is listed without a conflicting base, or when no port is
    // listed at all; in the second case the open decides.
    return {"/dev/parport" + std::to_string(fallback), {}};
}

} // namespace tavrik::linux_hw
