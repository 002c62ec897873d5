// tavrik.ini of any content: the device box filled at start and a lookup by
// signature and by the name chosen. Oracle: the box holds the names of
// device lines only, the lookup answers 0 or 1, and the sizes it makes
// current stay within what the addresses reach (FLASH 256 KB: the word
// addresses with the extended address byte; EEPROM 64 KB).
#include "avr/device_list.h"
#include "fuzz/fuzz_support.h"
#include "support/folder_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

void expect_sizes_in_reach(const AvrState& s)
{
    fuzz::expect(s.FlashWords >= 0 && s.FlashWords <= 131072, "FLASH size in reach");
    fuzz::expect(s.EepromBytes >= 0 && s.EepromBytes <= 65536, "EEPROM size in reach");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    test::FolderApp app;
    AppState& s = app.state;
    test::write_file(app.dir.file(kDeviceListFile), fuzz::as_text(data, size));
    s.MainWindow->set_checked(id::kAutodetection, true);
    device_list_startup(s);
    fuzz::expect(!s.MainWindow->ended(), "a readable list never ends the start");
    const auto items = s.MainWindow->control(id::kDeviceBox).items;
    for (const auto& item : items)
        fuzz::expect(item.starts_with("AT") && item.find('\t') == std::string::npos, "box holds names",
                     item);

    // The signature: the first six bytes of the input as a target would send them.
    s.DeviceIdText = fuzz::as_text(data, size < 6 ? size : 6) + " ";
    const int detected = lookup_device(s);
    fuzz::expect(detected == 0 || detected == 1, "lookup result");
    fuzz::expect(s.DeviceFound == (detected == 0), "DeviceFound follows the result");
    expect_sizes_in_reach(s);

    s.MainWindow->set_checked(id::kAutodetection, false);
    for (int index = 0; index < static_cast<int>(items.size()) && index < 4; ++index) {
        s.MainWindow->combo_set_cur_sel(id::kDeviceBox, index);
        const int chosen = lookup_device(s);
        fuzz::expect(chosen == 0 || chosen == 1, "lookup result");
        expect_sizes_in_reach(s);
    }
    for (const auto& box : app.ui.boxes)
        fuzz::expect(box.caption == "Warning:" && box.text.starts_with("tavrik.ini: the "),
                     "only size warnings are shown", box.text);
    return 0;
}
