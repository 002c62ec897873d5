// The device list's text (tavrik.ini as read in text mode) parsed into typed
// entries: the line rules, the device lines and their fields.
#pragma once

#include <string>
#include <string_view>

#include "avr/device_entry.h"

namespace tavrik {

// The line rules of the list, one character at a time: a line ends at LF, CR
// or NUL; the end of the text, a 0xFF byte, or a NUL first in a line ends
// the list and drops the partial line. Only the first 98 characters of a
// line are kept, so that the tail of an over-long comment can never pose as
// a device line.
class ListLineReader {
public:
    static constexpr std::size_t kMaxLineLength = 98;
    enum class Step { Pending, Line, End };

    // Takes the next character (0..255), or -1 at the end of the text.
    Step take(int c);
    // The line the last Line step ended (at an End: the partial line dropped).
    std::string_view line() const { return line_; }

private:
    std::string line_;
    std::size_t length_ = 0;
    bool done_ = false;
};

// Every line that begins with "AT" is a device entry; the others are
// comments. Sizes beyond what the addresses reach (FLASH 256 KB, EEPROM 64 KB) are capped,
// each with a problem that names the entry.
ListedDevices parse_device_list(std::string_view text);

} // namespace tavrik
