// An operating system with a current directory and nothing else: NT family,
// no port-driver library, no port instructions. For tests of the file
// readers and writers that need no bench.
#pragma once

#include <string>

#include "platform/os.h"

namespace tavrik::test {

class FolderOs final : public StdDirectoryOs {
public:
    OsFamily os_family() override { return OsFamily::NT; }
    PortDriverLibrary* load_port_driver(const std::string&) override { return nullptr; }
    PortInstructions* port_instructions() override { return nullptr; }
};

} // namespace tavrik::test
