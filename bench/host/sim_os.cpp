#include "bench/host/sim_os.h"

#include <cctype>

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
    if (name.size() != kName.size())
        return nullptr;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(kName[i])))
            return nullptr;
    if (library_->state() == DriverState::Absent)
        return nullptr;
    return library_;
}

} // namespace tavrik::sim
