// Facts about the operating system the programs ask for: its family (the
// role of GetVersionExA), the current directory, the port-driver library
// (loaded once, the role of LoadLibraryA) and the direct port instructions.
#pragma once

#include <optional>
#include <string>

#include "platform/port_bus.h"

namespace tavrik {

enum class OsFamily { Win9x, NT, Unknown };

class OsServices {
public:
    virtual ~OsServices() = default;
    virtual OsFamily os_family() = 0;
    virtual std::optional<std::string> current_directory() = 0;
    virtual bool set_current_directory(const std::string& dir) = 0;
    // Loads the named port-driver library; null when it cannot be loaded.
    // The library stays owned by the OsServices for the whole run.
    virtual PortDriverLibrary* load_port_driver(const std::string& name) = 0;
    // Direct port instructions; only used on the 9x family.
    virtual PortInstructions* port_instructions() = 0;
    // Why the direct port instructions are not there (port_instructions()
    // gives none) although the family has them: another program holds the
    // port. Empty when nothing is to be said.
    virtual std::string direct_port_advice() { return {}; }
    // What the user is told when the port-driver library could not be
    // loaded and a parallel port is chosen, in place of the programs' text
    // that names the Windows driver and its download page; empty where that
    // text applies (Windows, the simulated Windows PC).
    virtual std::string missing_port_driver_text() { return {}; }
    // The full name of the file `name` in the running program's folder;
    // empty where the system does not say where the program is.
    virtual std::string beside_program(const std::string& name)
    {
        (void)name;
        return {};
    }
    // The name of this computer (empty where none is known): what is
    // measured of its ports is kept under it.
    virtual std::string machine_name() { return {}; }
};

// Current directory through the standard library; the family and ports are
// given by the caller (a real back end or the bench).
class StdDirectoryOs : public OsServices {
public:
    std::optional<std::string> current_directory() override;
    bool set_current_directory(const std::string& dir) override;
};

} // namespace tavrik
