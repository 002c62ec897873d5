// tavrik-ports.cfg of any content. Oracle: every device taken passes the
// device path rules, and no report is longer than a line may be plus its
// explanation (a long bad line is never echoed whole).
#include "fuzz/fuzz_support.h"
#include "platform/linux/port_settings.h"

using namespace tavrik;
using namespace tavrik::linux_hw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const PortSettings s = parse_port_settings(fuzz::as_text(data, size));
    for (const auto& [com, path] : s.com_devices) {
        fuzz::expect(com >= 1 && com <= 8, "COM number");
        fuzz::expect(!device_path_problem(path), "COM device path", path);
    }
    for (const auto& [base, path] : s.lpt_devices) {
        fuzz::expect(base == 0x278 || base == 0x378 || base == 0x3BC, "LPT base");
        fuzz::expect(!device_path_problem(path), "LPT device path", path);
    }
    for (const auto& problem : s.problems)
        fuzz::expect(problem.size() < 400, "a report stays short", problem);
    return 0;
}
