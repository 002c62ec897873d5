/*
 * Polls the reporter and records where a stop fell; without a reporter nothing stops.
 */
#include "runs/run_pass.h"

namespace tavrik {

bool stop_before(ImageState& s, StopPoint where, uint32_t byte)
{
    if (!s.reporter || !s.reporter->stop_asked())
        return false;
    s.StoppedIn = where;
    s.StoppedAtByte = byte;
    return true;
}

} // namespace tavrik
