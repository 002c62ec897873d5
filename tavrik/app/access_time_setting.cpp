/*
 * Keeps one measured access time as a fixed-length record inside the settings file. Reading checks
 * the whole record before it changes AppState, so a short, foreign or malformed one leaves the
 * earlier values in place. Storing writes the same layout, and only after a new measurement.
 */
#include "tavrik/app/access_time_setting.h"

#include <algorithm>
#include <cstdio>

#include "platform/text_file.h"
#include "platform/text_hash.h"
#include "tavrik/app/settings_file.h"

namespace tavrik {

namespace {

constexpr long kAccessTimeOffset = 8;
// 1 for 'F', 4 for the port, 8 for the tag and 6 digits make 19.
constexpr std::size_t kRecordLength = 19;
constexpr uint32_t kLongestAccessNs = 999999;

std::string machine_tag(AppState& s)
{
    const std::string name = s.platform->os ? s.platform->os->machine_name() : std::string();
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08X", static_cast<unsigned>(text_hash(name.c_str())));
    return tag;
}

} // namespace

void settings_read_access_time(AppState& s)
{
    TextFile file;
    if (!file.open(kSettingsFile, TextFile::Mode::Read))
        return;
    const auto record = file.read_field(kAccessTimeOffset, kRecordLength);
    file.close();
    if (!record || record->size() != kRecordLength || (*record)[0] != 'F')
        return;
    if (record->substr(5, 8) != machine_tag(s))
        return;
    uint32_t ns = 0;
    for (char c : record->substr(13, 6)) {
        if (c < '0' || c > '9')
            return;
        ns = ns * 10 + static_cast<uint32_t>(c - '0');
    }
    if (ns == 0)
        return;
    s.AccessNs = ns;
    s.AccessNsPort = record->substr(1, 4);
    // A port name of fewer than 4 characters is kept padded with blanks.
    while (!s.AccessNsPort.empty() && s.AccessNsPort.back() == ' ')
        s.AccessNsPort.pop_back();
}

void settings_store_access_time(AppState& s)
{
    if (!s.AccessNsMeasured)
        return;
    // Cleared before the file is opened, so a failed open is not tried again until another
    // measurement.
    s.AccessNsMeasured = false;
    TextFile file;
    if (!settings_open_for_update(s, file))
        return;
    std::string port = s.AccessNsPort.substr(0, 4);
    port.resize(4, ' ');
    char ns[8];
    // The cap keeps the field at six digits: 850 becomes "000850", 1234567 becomes "999999".
    std::snprintf(ns, sizeof ns, "%06u", static_cast<unsigned>(std::min(s.AccessNs, kLongestAccessNs)));
    file.seek(kAccessTimeOffset);
    file.write("F" + port + machine_tag(s) + ns);
    file.close();
}

} // namespace tavrik
