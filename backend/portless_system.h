// A host without any usable port: an NT-family system without the port
// driver and a COM system whose ports never open.
#pragma once

#include "platform/os.h"
#include "platform/serial.h"

namespace tavrik::backend {

class PortlessOs final : public StdDirectoryOs {
public:
    OsFamily os_family() override { return OsFamily::NT; }
    PortDriverLibrary* load_port_driver(const std::string&) override { return nullptr; }
    PortInstructions* port_instructions() override { return nullptr; }
};

class PortlessComSystem final : public ComSystem {
public:
    ComHandle open(const std::string&) override { return kInvalidComHandle; }
    bool get_state(ComHandle, ComSettings&) override { return false; }
    bool set_state(ComHandle, const ComSettings&) override { return false; }
    bool set_timeouts(ComHandle, const ComTimeouts&) override { return false; }
    bool escape(ComHandle, ComEscape) override { return false; }
    bool get_modem_status(ComHandle, uint32_t&) override { return false; }
    bool close(ComHandle) override { return false; }
    std::string advice() const override
    {
        return "This build of the program has no access to the serial ports.";
    }
};

} // namespace tavrik::backend
