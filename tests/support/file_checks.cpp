/*
 * Runs the image queries on a HEX file given by path. The checks read the file into a flash image,
 * ask one query for its complaint and pass that text through refused_with, which turns it into a
 * result code and ErrorText.
 */
#include <algorithm>

#include "support/file_checks.h"
#include "imagefile/text_lines.h"

namespace tavrik {

namespace {

HexImage read_flash(const std::string& path) { return read_hex_file(path, Memory::Flash); }

int refused_with(ImageState& s, const std::string& text)
{
    // An empty text means no complaint, and an earlier ErrorText stays.
    if (text.empty())
        return 0;
    s.ErrorText = text;
    return 1;
}

} // namespace

int read_text_line(AvrState& s, TextFile& file, bool unended_last_line)
{
    std::string line;
    const bool read = read_line_with([&file] { return file.get(); }, line, unended_last_line);
    // Leaves room for the terminator; the rest of a longer line is dropped, since the line has
    // already been taken from the file.
    const std::size_t n = std::min(line.size(), s.LineBuffer.size() - 1);
    std::copy_n(line.begin(), n, s.LineBuffer.begin());
    s.LineBuffer[n] = '\0';
    return read ? 0 : -1;
}

int check_hex_file(ImageState& s) { return refused_with(s, precheck_text(read_flash(s.CurrentFilePath))); }

int check_first_64k(ImageState& s, const std::string& path) { return refused_with(s, first_64k_text(read_flash(path))); }

int check_records_readable(ImageState& s, const std::string& path)
{
    const HexImage image = read_flash(path);
    return first_64k_text(image).empty() ? refused_with(s, unread_records_text(image)) : 0;
}

int check_one_value_per_byte(ImageState& s, const std::string& path)
{
    return refused_with(s, second_value_text(read_flash(path)));
}

HexExtent hex_extent(ImageState&, const std::string& path) { return hex_extent(read_flash(path)); }

long first_byte_beyond(ImageState&, const std::string& path, long size)
{
    return first_byte_beyond(read_flash(path), size);
}

} // namespace tavrik
