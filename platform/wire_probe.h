// What a recording of the port lines learns from the program itself: the
// accesses alone do not show which of the many MISO reads is the one a bit
// is taken from, nor which COM adapter's line map the program uses.
#pragma once

namespace tavrik {

class WireProbe {
public:
    virtual ~WireProbe() = default;
    // The read just made is the one the link keeps as the received bit.
    virtual void miso_sampled() = 0;
    // From now on the program drives a COM port with Kavix1's line map
    // (true) or Kavix2's (false).
    virtual void com_line_map(bool kavix1) = 0;
};

} // namespace tavrik
