// Parallel-port access through the backend in force: direct port
// instructions (9x family) or the port-driver library (NT family).
#pragma once

#include <cstdint>
#include <string>

#include "portio/port_access.h"

namespace tavrik {

inline constexpr uint32_t kLptMosi = 0x01;   // data bit 0, pin 2
inline constexpr uint32_t kLptSck = 0x02;    // data bit 1, pin 3
inline constexpr uint32_t kLptReset = 0x08;  // data bit 3, pin 5
// The rescue clock for the target's XTAL1/CLKI: data bit 2, pin 4, free on the
// programming adapter.
inline constexpr uint32_t kLptRescueClock = 0x04;
inline constexpr uint16_t kReadMiso = 0x4000;  // status bit 6 (ACK, pin 10) in LastPortRead

// The backend in force, chosen once at process start from the platform:
// direct instructions on the 9x family; the port-driver library, loaded in
// every case and kept for the whole run, on the others.
void choose_port_backend(PortAccess& s);

// Writes LptDataImage to the data register.
void port_write_data(PortAccess& s);
// Writes `value` to the data register through the same backend (the tester
// writes an inverted image this way).
void port_write_value(PortAccess& s, uint32_t value);
// Reads data (low byte) and status (high byte) into LastPortRead and returns it.
uint16_t port_read(PortAccess& s);
// `count` port_read in a row (none for 0 or less), at once where the backend
// can make them so.
void port_read_times(PortAccess& s, int64_t count);

// The message when a parallel port is chosen while neither the port-driver
// library nor direct access is there: the platform's own advice (the Linux
// modules, group and device), else "Driver 'DlPortIO' must be installed!"
// with the driver's download page, or with none given, the text beside the
// programs that says where the driver comes from (DLPORTIO.txt).
std::string missing_driver_message(const PortAccess& s, const std::string& download_page);

// Direct-access register primitives (only with DirectPortAccess).
uint8_t direct_read_control(PortAccess& s);      // 16-bit input at PortBase + 2, low byte
uint8_t direct_read_control8(PortAccess& s);     // 8-bit input at PortBase + 2
void direct_write_control(PortAccess& s, uint8_t value);
void direct_write_data(PortAccess& s, uint8_t value);
uint8_t direct_read_data(PortAccess& s);

} // namespace tavrik
