// What the tests of the Linux back ends start from: the fake kernel and the
// port settings the back ends read.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "linux/fake_kernel.h"
#include "platform/linux/port_settings.h"

namespace tavrik::linux_hw::fake {

// The kernel's log lines, as a test expects them.
using Log = std::vector<std::string>;

struct KernelFixture : ::testing::Test {
    FakeKernel kernel;
    PortSettings settings;
};

} // namespace tavrik::linux_hw::fake
