// vornex-host on this machine's ports: the driver's requests become ppdev
// requests on the ports the kernel lists, numbered as the BIOS would.
#include <gtest/gtest.h>

#include <sstream>

#include "linux/fake_kernel.h"
#include "vxdenv/linux/ppdev_run.h"

using namespace tavrik;
using namespace tavrik::linux_hw::fake;

namespace {

struct VornexPpdev : ::testing::Test {
    int run(const std::vector<std::string>& args)
    {
        vxdenv::HostOptions options;
        EXPECT_EQ(vxdenv::parse_host_arguments(args, options), "");
        out.str("");
        err.str("");
        return vxdenv::run_on_ppdev(options, kernel, out, err);
    }
    FakeKernel kernel;
    std::shared_ptr<RegisterParport> lpt1 = std::make_shared<RegisterParport>();
    std::shared_ptr<RegisterParport> lpt2 = std::make_shared<RegisterParport>();
    std::ostringstream out, err;
};

TEST_F(VornexPpdev, RequestsReachTheListedPortsRegisters)
{
    kernel.add_parport(1, 0x278, lpt2);
    kernel.add_parport(0, 0x378, lpt1);
    kernel.add_parport(2, std::nullopt);  // no base address: not offered
    lpt2->status = 0x7F;
    EXPECT_EQ(run({"data", "1", "0xA5", "control", "2", "0xFF", "status", "2", "status", "3"}), 1);
    EXPECT_EQ(out.str(), "data 1 A5: done\ncontrol 2 FF: done\nstatus 2: 78\nstatus 3: failed, error 1\n");
    EXPECT_EQ(err.str(), "vornex-host: LPT1: /dev/parport0 at 0378\nvornex-host: LPT2: /dev/parport1 at 0278\n");
    EXPECT_EQ(lpt1->data, 0xA5);
    EXPECT_EQ(lpt2->control, 0x0F);
    const auto& log = kernel.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "ioctl /dev/parport1 PPWCONTROL 0x0f"), log.end());
    EXPECT_FALSE(kernel.any_open()) << "every port is released at the end";
}

TEST_F(VornexPpdev, APortThatCannotBeClaimedIsReportedAndTheRunFails)
{
    kernel.add_parport(0, 0x378, lpt1).held_by_other_driver = true;
    kernel.add_parport(1, 0x278, lpt2);
    EXPECT_EQ(run({"data", "1", "1", "data", "1", "2", "data", "2", "3"}), 1);
    EXPECT_EQ(lpt2->data, 3);
    const std::string e = err.str();
    EXPECT_NE(e.find("/dev/parport0"), std::string::npos) << e;
    EXPECT_EQ(std::count(kernel.log.begin(), kernel.log.end(), "open /dev/parport0 rw"), 1)
        << "a port that failed is not tried again";
}

TEST_F(VornexPpdev, NoPortAtAllIsSaid)
{
    EXPECT_EQ(run({"status", "1"}), 1);
    EXPECT_EQ(out.str(), "status 1: failed, error 1\n");
    EXPECT_NE(err.str().find("lists no parallel port"), std::string::npos);
}

} // namespace
