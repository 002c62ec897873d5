#include "bench/host/sim_os.h"

#include "base/ascii_case.h"

namespace tavrik::sim {

void SimOs::set_family(OsFamily f)
{
    family_ = f;
    // Only the 9x family lets an application execute port instructions.
    instructions_->set_privileged(f != OsFamily::Win9x);
}

PortDriverLibrary* SimOs::load_port_driver(const std::string& name)
{
    ++loads_;
    last_name_ = name;
    static constexpr std::string_view kName = "DLPORTIO.dll";
    if (!equal_nocase(name, kName))
        return nullptr;
    if (library_->state() == DriverState::Absent)
        return nullptr;
    return library_;
}

} // namespace tavrik::sim
