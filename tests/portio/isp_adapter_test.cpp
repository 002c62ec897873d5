// The choice of the ISP adapter: it follows the port in use and, on a COM
// port, the adapter the detection found.
#include <gtest/gtest.h>

#include <string>

#include "portio/com_adapter.h"
#include "portio/isp_adapter.h"
#include "support/bench_app.h"

using namespace tavrik;
using tavrik::sim::ComAdapter;

TEST(IspAdapterChoice, FollowsThePortAndTheDetectedAdapter)
{
    test::BenchApp app;
    app.prepare();
    PortAccess& s = app.state;
    EXPECT_STREQ(isp_adapter(s).name(), "parallel adapter");
    EXPECT_EQ(&isp_adapter(s), &parallel_adapter());
    EXPECT_EQ(isp_adapter(s).detect(s), 0);  // nothing to find on the parallel port

    // Before any detection the COM lines follow Kavix2's map.
    app.use_com(1);
    EXPECT_STREQ(isp_adapter(s).name(), "Kavix2");
    for (ComAdapter found : {ComAdapter::Kavix1, ComAdapter::Kavix2}) {
        app.use_com(1, found);
        ASSERT_EQ(detect_com_adapter(s), 0);
        const std::string expected = found == ComAdapter::Kavix1 ? "Kavix1" : "Kavix2";
        EXPECT_EQ(isp_adapter(s).name(), expected);
        EXPECT_EQ(&isp_adapter(s), &kavix_adapter(s));
        EXPECT_TRUE(isp_adapter(s).holds_released_lines(s));
    }

    // Back on the parallel port the lines are the parallel adapter's again,
    // whatever was detected on the COM port; it holds released lines only
    // with direct access.
    s.ComPortSelected = false;
    EXPECT_EQ(&isp_adapter(s), &parallel_adapter());
    for (bool direct : {false, true}) {
        s.DirectPortAccess = direct;
        EXPECT_EQ(isp_adapter(s).holds_released_lines(s), direct);
    }
}
