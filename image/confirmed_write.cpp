#include "image/run_pass.h"

#include "avr/instructions.h"

namespace tavrik {

bool poll_written_byte(ImageState& s, void (*read)(AvrState&))
{
    // Whole seconds: the limit at the noted second + 2 lies one to two seconds ahead.
    Clock& clock = *s.platform->clock;
    const int64_t limit = clock.monotonic_seconds() + 2;
    for (;;) {
        read(s);
        if (reply_byte(s) == s.DataByte)
            return true;
        if (clock.monotonic_seconds() >= limit)
            return false;
    }
}

} // namespace tavrik
