// The COM port of the adapters Kavix1 and Kavix2: opening the port, one
// operation per line level in the line map of kavix_adapter (isp_adapter.h),
// and the adapter detection.
#pragma once

#include <cstdint>
#include <string>

#include "portio/port_access.h"

namespace tavrik {

int com_open(PortAccess& s);
void com_close(PortAccess& s);  // closes the port if it is open
void com_sck_low(PortAccess& s);
void com_sck_high(PortAccess& s);
void com_mosi_low(PortAccess& s);
void com_mosi_high(PortAccess& s);
void com_reset_low(PortAccess& s);
void com_reset_high(PortAccess& s);
int com_read_miso(PortAccess& s);
// The detection of the adapter on the port in use: on a COM port the port
// opened and the loop-back test; on the parallel port nothing (0).
int detect_com_adapter(PortAccess& s);

// The pieces the tester builds its own COM handling from.
// Opens the named device exclusively into ComHandle, nothing else (no
// settings, ComPortOpen untouched): 0, or 1 with "COM-Init-Error!".
int com_open_device(PortAccess& s, const std::string& device_name);
// One modem-line request on the open port.
void com_escape(PortAccess& s, ComEscape request);
// Reads the modem status into ModemStatus; a failed read keeps the old value.
void com_read_modem_status(PortAccess& s);

// The loop-back test of the two adapters on an open port: the settling
// time after each of its four line changes and the failure text, which
// PortName and a line end follow. Sets the Kavix1 or Kavix2 flag and returns 0, or returns
// 1 with ErrorText set.
struct ComDetectionTiming {
    uint32_t break_set_ms;
    uint32_t break_cleared_ms;
    uint32_t dtr_set_ms;
    uint32_t dtr_cleared_ms;
    const char* failure_text;
};
int run_com_detection(PortAccess& s, const ComDetectionTiming& timing);

} // namespace tavrik
