/*
 * Picks the adapter afresh from the port state at each call.
 */
#include "portio/isp_adapter.h"

namespace tavrik {

const IspAdapter& isp_adapter(const PortAccess& s)
{
    if (s.adapter_kind() == AdapterKind::ParallelAdapter)
        return parallel_adapter();
    return kavix_adapter(s);
}

} // namespace tavrik
