// The COM-port adapters Kavix1 and Kavix2: opening the port, one operation
// per line level with the adapter's inversions, and the adapter detection.
#pragma once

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
int detect_com_adapter(PortAccess& s);

} // namespace tavrik
