// The operating system as the programs see it on Windows: the family from
// GetVersionExA, the current directory, DLPORTIO.dll loaded once with
// LoadLibraryA and kept for the whole run, and the port instructions; both
// ways to the port go through the one claim of the port (port_claim.h).
#pragma once

#include <memory>

#include "platform/os.h"
#include "platform/win32/port_claim.h"
#include "platform/win32/win32_ports.h"

namespace tavrik::win32 {

// The family as GetVersionExA reports it: first asked with the size of the
// extended record (156 bytes), then, if that fails, with the basic one (148).
OsFamily windows_family();

class Win32Os final : public OsServices {
public:
    OsFamily os_family() override { return windows_family(); }
    std::optional<std::string> current_directory() override;
    bool set_current_directory(const std::string& dir) override;
    // LoadLibraryA of the name; the library is never released.
    PortDriverLibrary* load_port_driver(const std::string& name) override;
    // None once the claim of the port was refused: the program's access then
    // says so (direct_port_advice) rather than drive a port another program
    // holds.
    PortInstructions* port_instructions() override { return claim_.refused() ? nullptr : &claimed_instructions_; }
    std::string direct_port_advice() override { return claim_.refused() ? claim_.refusal() : std::string(); }
    std::string machine_name() override;
    // In the folder of the module that started the process (GetModuleFileNameA).
    std::string beside_program(const std::string& name) override;

private:
    PortClaim claim_;
    X86PortInstructions instructions_;
    ClaimedPortInstructions claimed_instructions_{instructions_, claim_};
    std::unique_ptr<DlPortIoLibrary> driver_;
    std::unique_ptr<ClaimedPortDriver> claimed_driver_;
};

} // namespace tavrik::win32
