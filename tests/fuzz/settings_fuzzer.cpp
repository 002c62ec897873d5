// tavrik.cfg of any content, through every access the program makes to it.
// Oracle: the bytes no access writes (offsets 4-5, 8-26 and from the end of
// the path field on, the reserved region from 303 above all) stay as they
// were, the port name read is at most 4 characters, the speed is 0..3.
#include "fuzz/fuzz_support.h"
#include "support/folder_app.h"
#include "tavrik/app/settings_file.h"

using namespace tavrik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    test::FolderApp app;
    AppState& s = app.state;
    const std::string before = fuzz::as_text(data, size);
    const auto cfg = app.dir.file(kSettingsFile);
    test::write_file(cfg, before);

    s.DirectPortAccess = size > 0 && (data[0] & 1);
    settings_read_at_startup(s);
    fuzz::expect(s.PortName.size() <= 4, "port name length");
    fuzz::expect(s.SpeedLevel >= 0 && s.SpeedLevel <= 3, "speed level");

    int selected = 0;
    fuzz::expect(settings_read_stored_file(s, selected), "the file opens");
    fuzz::expect(s.CurrentFilePath.size() <= kMaxStoredPathLength, "stored path length");
    settings_store_speed(s);
    settings_mark_file_selected(s);
    const std::string path = s.CurrentFilePath;
    const bool path_stored = settings_store_current_path(s) == 0;
    settings_decline_stored_file(s);
    settings_write_at_exit(s);

    const std::string after = test::read_file(cfg);
    // The path field: the path (line feeds stored as CR LF), a zero byte and 20 blanks.
    std::size_t stored = 0;
    for (char c : path)
        stored += c == '\n' ? 2 : 1;
    const std::size_t path_end = path_stored ? 32 + stored + 21 : 32;
    fuzz::expect(path_end <= static_cast<std::size_t>(kSettingsReservedOffset), "path field ends in time");
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool written = i < 4 || i == 6 || i == 7 || (i >= 27 && i < path_end);
        if (written)
            continue;
        fuzz::expect(i < after.size() && after[i] == before[i], "an untouched byte stays",
                     "offset " + std::to_string(i));
    }
    return 0;
}
