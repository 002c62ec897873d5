/*
 * Drives the adapter's lines through the modem-control outputs of a COM port. com_open has to
 * succeed first, because the line functions use the handle without checking it. Detection opens
 * the port, probes for a loop-back and sets the Kavix flags; from then on Kavix1 selects the
 * inverted levels and the input that carries MISO. Failures return 1 with the reason in ErrorText.
 */
#include "portio/com_adapter.h"

#include <cstdio>

#include "portio/link.h"

namespace tavrik {

namespace {

ComSystem& com(PortAccess& s) { return *s.platform->com; }

void escape(PortAccess& s, ComEscape request) { com(s).escape(s.ComHandle, request); }

// Reads the modem status; a failed read keeps the previous value.
void read_modem_status(PortAccess& s)
{
    uint32_t status = 0;
    if (com(s).get_modem_status(s.ComHandle, status))
        s.ModemStatus = status;
}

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

int com_open(PortAccess& s)
{
    // An open port succeeds at once with its settings untouched, so callers can simply call this
    // before using the lines.
    if (s.ComPortOpen)
        return 0;
    s.ComHandle = com(s).open(s.PortName);
    if (s.ComHandle == kInvalidComHandle) {
        s.ErrorText = "COM-Init-Error!";
        return 1;
    }
    ComSettings settings;
    // Read first so that the fields not assigned below keep their present values.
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
    // Set only after every setting has been accepted; com_close acts on this flag alone, and
    // settings_failed has already closed the handle on the earlier exits.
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

// Kavix1 inverts SCK and MOSI, so a low line there means the output is set. RESET goes through the
// break state and has the same sense on both adapters.
void com_sck_low(PortAccess& s) { escape(s, s.Kavix1 ? ComEscape::SETRTS : ComEscape::CLRRTS); }
void com_sck_high(PortAccess& s) { escape(s, s.Kavix1 ? ComEscape::CLRRTS : ComEscape::SETRTS); }
void com_mosi_low(PortAccess& s) { escape(s, s.Kavix1 ? ComEscape::SETDTR : ComEscape::CLRDTR); }
void com_mosi_high(PortAccess& s) { escape(s, s.Kavix1 ? ComEscape::CLRDTR : ComEscape::SETDTR); }
void com_reset_low(PortAccess& s) { escape(s, ComEscape::CLRBREAK); }
void com_reset_high(PortAccess& s) { escape(s, ComEscape::SETBREAK); }

int com_read_miso(PortAccess& s)
{
    read_modem_status(s);
    // Kavix1 delivers MISO inverted on DSR, otherwise it comes uninverted on CTS. If the status
    // read fails, the answer rests on the previous status.
    if (s.Kavix1)
        return (s.ModemStatus & kModemDsrOn) ? 0 : 1;
    return (s.ModemStatus & kModemCtsOn) ? 1 : 0;
}

int detect_com_adapter(PortAccess& s)
{
    if (!s.ComPortSelected)
        return 0;
    if (com_open(s) != 0)
        return 1;
    // Cleared before probing, so an unsuccessful search leaves no adapter flag from an earlier
    // one.
    s.Kavix1 = false;
    s.Kavix2 = false;

    // Kavix1 loops the TXD break state back to RING.
    escape(s, ComEscape::SETBREAK);
    wait_ms(s, 50);
    read_modem_status(s);
    // RING must be on with the break set and off again without it. A line that is stuck on fails
    // the second half and is not taken for the loop-back.
    if (s.ModemStatus & kModemRingOn) {
        escape(s, ComEscape::CLRBREAK);
        wait_ms(s, 50);
        read_modem_status(s);
        if (!(s.ModemStatus & kModemRingOn)) {
            s.Kavix1 = true;
            return 0;
        }
    }

    // Kavix2 loops DTR back to DSR.
    escape(s, ComEscape::SETDTR);
    wait_ms(s, 150);
    read_modem_status(s);
    // The same two-way check as for RING, here with DSR following DTR.
    if (s.ModemStatus & kModemDsrOn) {
        escape(s, ComEscape::CLRDTR);
        wait_ms(s, 150);
        read_modem_status(s);
        if (!(s.ModemStatus & kModemDsrOn)) {
            s.Kavix2 = true;
            return 0;
        }
    }

    char text[64];
    std::snprintf(text, sizeof text, "No Adaptor found at %s\n", s.PortName.c_str());
    s.ErrorText = text;
    return 1;
}

} // namespace tavrik
