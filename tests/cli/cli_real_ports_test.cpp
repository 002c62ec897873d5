// tavrik-cli on this machine's own ports (no --sim), where the machine's
// state allows a fixed answer.
#include <gtest/gtest.h>

#include "cli_fixture.h"

using namespace tavrik::test;

TEST(CliRealPorts, WithoutAnyParallelPortTheParallelPortGetsTheLinuxAdvice)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/proc/sys/dev/parport", ec) || fs::exists("/dev/parport0", ec))
        GTEST_SKIP() << "this machine has a parallel port";
    CliFolder f;
    CliRun r = f.run({"--port", "0378", "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(holds(r.err, "ERROR!: No parallel port found (no /dev/parport device)!\n\n"
                             "Load the parallel-port modules: sudo modprobe parport_pc ppdev\n"));
    EXPECT_EQ(r.err.find("DlPortIO"), std::string::npos) << r.err;
}
