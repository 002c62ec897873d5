#include <cstring>

#include "base/hex_digits.h"
#include "image/hex_input.h"

namespace tavrik {

namespace {

enum class LineCheck { Good, WrongFormat, WrongChecksum };

// One record line: ':' N, then N + 3 bytes (address, type, data) and the
// checksum. A line shorter than its count implies (a line cut by the line
// buffer included) or with a non-hex digit in these fields is not a record.
LineCheck check_record_line(const char* line)
{
    if (line[0] != ':')
        return LineCheck::WrongFormat;
    const std::size_t len = std::strlen(line);
    auto byte_at = [&](std::size_t pos) {
        return pos + 1 < len ? hex_pair_value(line[pos], line[pos + 1]) : -1;
    };
    const int count = byte_at(1);
    if (count < 0)
        return LineCheck::WrongFormat;
    unsigned sum = static_cast<unsigned>(count);
    std::size_t pos = 3;
    for (int i = 0; i < count + 3; ++i, pos += 2) {
        const int b = byte_at(pos);
        if (b < 0)
            return LineCheck::WrongFormat;
        sum += static_cast<unsigned>(b);
    }
    const int checksum = byte_at(pos);
    if (checksum < 0)
        return LineCheck::WrongFormat;
    if (static_cast<unsigned>(checksum) != (256 - sum % 256) % 256)
        return LineCheck::WrongChecksum;
    return LineCheck::Good;
}

} // namespace

int check_hex_file(ImageState& s)
{
    TextFile file(s.CurrentFilePath, TextFile::Mode::Read);
    if (!file.is_open()) {
        s.ErrorText = "Open Error!";
        return 1;
    }
    // Lines after the first empty line are not examined.
    while (read_text_line(s, file) == 0 && s.LineBuffer[0] != '\0') {
        switch (check_record_line(s.LineBuffer.data())) {
        case LineCheck::Good:
            break;
        case LineCheck::WrongFormat:
            s.ErrorText = "Wrong File-Format!";
            return 1;
        case LineCheck::WrongChecksum:
            s.ErrorText = "Checksum wrong!";
            return 1;
        }
    }
    return 0;
}

} // namespace tavrik
