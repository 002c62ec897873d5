#include "portio/com_adapter.h"

#include "portio/isp_adapter.h"

namespace tavrik {

namespace {

ComSystem& com(PortAccess& s) { return *s.platform->com; }

// A port whose settings fail is closed again at once: it was opened
// without sharing, so a kept handle would block every later attempt.
int settings_failed(PortAccess& s, const char* text)
{
    com(s).close(s.ComHandle);
    s.ComHandle = kInvalidComHandle;
    s.ErrorText = text;
    return 1;
}

} // namespace

void com_escape(PortAccess& s, ComEscape request) { com(s).escape(s.ComHandle, request); }

void com_read_modem_status(PortAccess& s)
{
    uint32_t status = 0;
    if (com(s).get_modem_status(s.ComHandle, status))
        s.ModemStatus = status;
}

int com_open_device(PortAccess& s, const std::string& device_name)
{
    s.ComHandle = com(s).open(device_name);
    if (s.ComHandle == kInvalidComHandle) {
        s.ErrorText = "COM-Init-Error!";
        return 1;
    }
    return 0;
}

int com_open(PortAccess& s)
{
    if (s.ComPortOpen)
        return 0;
    s.KnownSck = -1;
    s.KnownMosi = -1;
    if (com_open_device(s, s.PortName) != 0)
        return 1;
    ComSettings settings;
    if (!com(s).get_state(s.ComHandle, settings))
        return settings_failed(s, "Kann COM-Port Einstellung nicht lesen.");
    settings.BaudRate = 9600;
    settings.ByteSize = 8;
    settings.Parity = ComParity::None;
    settings.StopBits = ComStopBits::One;
    if (!com(s).set_state(s.ComHandle, settings))
        return settings_failed(s, "Kann COM-Port Einstellung nicht schreiben.");
    ComTimeouts timeouts;
    timeouts.ReadIntervalTimeout = 3;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 5;
    if (!com(s).set_timeouts(s.ComHandle, timeouts))
        return settings_failed(s, "Kann TIMEOUTS nicht schreiben.");
    s.ComPortOpen = true;
    return 0;
}

void com_close(PortAccess& s)
{
    if (!s.ComPortOpen)
        return;
    com(s).close(s.ComHandle);
    s.ComHandle = kInvalidComHandle;
    s.ComPortOpen = false;
}

void com_sck_low(PortAccess& s) { kavix_adapter(s).set_sck(s, false); }
void com_sck_high(PortAccess& s) { kavix_adapter(s).set_sck(s, true); }
void com_mosi_low(PortAccess& s) { kavix_adapter(s).set_mosi(s, false); }
void com_mosi_high(PortAccess& s) { kavix_adapter(s).set_mosi(s, true); }
void com_reset_low(PortAccess& s) { kavix_adapter(s).set_reset(s, false); }
void com_reset_high(PortAccess& s) { kavix_adapter(s).set_reset(s, true); }
int com_read_miso(PortAccess& s) { return kavix_adapter(s).read_miso(s); }
int detect_com_adapter(PortAccess& s) { return isp_adapter(s).detect(s); }

namespace {

// A recording of the lines follows the line map the program now uses.
int detection_ends(PortAccess& s, int result)
{
    if (WireProbe* w = s.platform ? s.platform->wire : nullptr)
        w->com_line_map(s.Kavix1);
    return result;
}

// Whether the adapter loops a line back to the modem status bit `echo`: the
// bit comes on after the line is set and goes off after it is cleared. A line
// whose echo did not come on is left set.
bool line_echoes(PortAccess& s, ComEscape set, ComEscape clear, uint32_t echo, uint32_t set_ms,
                 uint32_t cleared_ms)
{
    com_escape(s, set);
    wait_ms(s, set_ms);
    com_read_modem_status(s);
    if (!(s.ModemStatus & echo))
        return false;
    com_escape(s, clear);
    wait_ms(s, cleared_ms);
    com_read_modem_status(s);
    return !(s.ModemStatus & echo);
}

} // namespace

int run_com_detection(PortAccess& s, const ComDetectionTiming& timing)
{
    s.KnownSck = -1;
    s.KnownMosi = -1;
    s.Kavix1 = false;
    s.Kavix2 = false;

    // Kavix1 loops the TXD break state back to RING.
    if (line_echoes(s, ComEscape::SETBREAK, ComEscape::CLRBREAK, kModemRingOn, timing.break_set_ms,
                    timing.break_cleared_ms)) {
        s.Kavix1 = true;
        return detection_ends(s, 0);
    }
    // Kavix2 loops DTR back to DSR.
    if (line_echoes(s, ComEscape::SETDTR, ComEscape::CLRDTR, kModemDsrOn, timing.dtr_set_ms,
                    timing.dtr_cleared_ms)) {
        s.Kavix2 = true;
        return detection_ends(s, 0);
    }

    s.ErrorText = std::string(timing.failure_text) + s.PortName + "\n";
    return detection_ends(s, 1);
}

} // namespace tavrik
