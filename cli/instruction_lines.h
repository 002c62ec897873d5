// tavrik-cli -v -v: every serial programming instruction as it goes over
// the link, with the chip's answer, one line each.
#pragma once

#include <ostream>

#include "portio/link.h"

namespace tavrik::cli {

class InstructionLines : public InstructionWatcher {
public:
    explicit InstructionLines(std::ostream& out) : out_(out) {}
    // "  sent AC 53 FF FF  received 00 AC 53 FF"
    void instruction(uint32_t sent, uint32_t received) override;

private:
    std::ostream& out_;
};

} // namespace tavrik::cli
