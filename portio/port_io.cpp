#include "portio/port_io.h"


namespace tavrik {

namespace {

PortInstructions* direct_ports(PortAccess& s) { return s.platform->os->port_instructions(); }

// The port could not be reached: tell the user and end the program; the
// access itself is skipped and the caller carries on. Once the program is
// ending the message is not repeated: a running command makes thousands of
// accesses before control returns to the program.
void access_failed(PortAccess& s, const std::string& advice)
{
    if (!s.reporter || s.reporter->program_ending())
        return;
    std::string text = "Error during driver access!";
    if (!advice.empty())
        text += "\n\n" + advice;
    s.reporter->error(text, "Error");
    s.reporter->end_program();
}

// The driver export could not be found.
void driver_access_failed(PortAccess& s)
{
    access_failed(s, s.PortDriverModule ? s.PortDriverModule->advice() : std::string());
}

// The direct instructions are not there: said only where the system knows
// why (another program holds the port), else the access is skipped quietly.
void direct_access_failed(PortAccess& s)
{
    if (std::string advice = s.platform->os->direct_port_advice(); !advice.empty())
        access_failed(s, advice);
}

constexpr const char* kPortDriverName = "DLPORTIO.dll";

} // namespace

void choose_port_backend(PortAccess& s)
{
    s.DirectPortAccess = s.platform->os->os_family() == OsFamily::Win9x;
    s.PortDriverModule = s.platform->os->load_port_driver(kPortDriverName);
    s.PortDriverLoaded = !s.DirectPortAccess && s.PortDriverModule != nullptr;
}

void port_write_data(PortAccess& s) { port_write_value(s, s.LptDataImage); }

void port_write_value(PortAccess& s, uint32_t value)
{
    if (s.DirectPortAccess) {
        if (auto* io = direct_ports(s))
            io->out8(s.PortBase, static_cast<uint8_t>(value & 0xFF));
        else
            direct_access_failed(s);
        return;
    }
    PortDriverLibrary* lib = s.PortDriverModule;
    if (lib && lib->has_export(kWritePortUshortExport)) {
        lib->write_port_ushort(s.PortBase, static_cast<uint16_t>(value & 0xFFFF));
        return;
    }
    driver_access_failed(s);
}

uint16_t port_read(PortAccess& s)
{
    if (s.DirectPortAccess) {
        if (auto* io = direct_ports(s))
            s.LastPortRead = io->in16(s.PortBase);
        else
            direct_access_failed(s);
        return s.LastPortRead;
    }
    PortDriverLibrary* lib = s.PortDriverModule;
    if (lib && lib->has_export(kReadPortUlongExport)) {
        s.LastPortRead = static_cast<uint16_t>(lib->read_port_ulong(s.PortBase) & 0xFFFF);
        return s.LastPortRead;
    }
    driver_access_failed(s);
    return s.LastPortRead;
}

void port_read_times(PortAccess& s, int64_t count)
{
    if (count <= 0)
        return;
    const auto times = static_cast<uint64_t>(count);
    if (s.DirectPortAccess) {
        if (auto* io = direct_ports(s)) {
            uint16_t value = 0;
            if (io->in16_times(s.PortBase, times, value)) {
                s.LastPortRead = value;
                return;
            }
        }
    } else if (PortDriverLibrary* lib = s.PortDriverModule) {
        uint32_t value = 0;
        if (lib->read_port_ulong_times(s.PortBase, times, value)) {
            s.LastPortRead = static_cast<uint16_t>(value & 0xFFFF);
            return;
        }
    }
    for (int64_t i = 0; i < count; ++i)
        port_read(s);
}

uint8_t direct_read_control(PortAccess& s)
{
    auto* io = direct_ports(s);
    return io ? static_cast<uint8_t>(io->in16(static_cast<uint16_t>(s.PortBase + 2)) & 0xFF) : 0;
}

uint8_t direct_read_control8(PortAccess& s)
{
    auto* io = direct_ports(s);
    return io ? io->in8(static_cast<uint16_t>(s.PortBase + 2)) : 0;
}

void direct_write_control(PortAccess& s, uint8_t value)
{
    if (auto* io = direct_ports(s))
        io->out8(static_cast<uint16_t>(s.PortBase + 2), value);
}

void direct_write_data(PortAccess& s, uint8_t value)
{
    if (auto* io = direct_ports(s))
        io->out8(s.PortBase, value);
}

uint8_t direct_read_data(PortAccess& s)
{
    auto* io = direct_ports(s);
    return io ? io->in8(s.PortBase) : 0;
}

namespace {

// Where the driver comes from and how it is installed, said by the text
// beside the programs.
std::string driver_guide_text(const PortAccess& s)
{
    constexpr const char* kGuide = "DLPORTIO.txt";
    const std::string guide = s.platform && s.platform->os ? s.platform->os->beside_program(kGuide) : std::string();
    return "see " + (guide.empty() ? std::string(kGuide) + " beside the program" : guide) +
           " (where the driver comes from, how to install it)";
}

} // namespace

std::string missing_driver_message(const PortAccess& s, const std::string& download_page)
{
    if (s.platform && s.platform->os) {
        std::string advice = s.platform->os->missing_port_driver_text();
        if (!advice.empty())
            return advice;
    }
    return "Driver 'DlPortIO' must be installed!\n\nDownload:\n" +
           (download_page.empty() ? driver_guide_text(s) : download_page);
}

} // namespace tavrik
