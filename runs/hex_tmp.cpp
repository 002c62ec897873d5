/*
 * Writes the FLASH content of a dump as hex.tmp in the start folder. Once the file is open, errors
 * leave through failed, so no partial hex.tmp stays.
 */
#include "runs/hex_tmp.h"

#include <filesystem>
#include <system_error>

#include "imagefile/hex_writer.h"
#include "platform/text_file.h"

namespace tavrik {

namespace {

int failed(ImageState& s, TextFile& out, const std::string& text)
{
    // Closed first, because Windows may refuse to remove an open file.
    out.close();
    std::error_code ignored;
    std::filesystem::remove(kHexTmpFile, ignored);
    s.ErrorText = text;
    return 1;
}

} // namespace

int write_hex_tmp(ImageState& s, const DumpImage& dump)
{
    if (!dump.opened) {
        s.ErrorText = "Cannot open input file.\n";
        if (dump.not_regular)
            s.ErrorText += not_regular_file_text(s.CurrentFilePath) + "\n";
        return 1;
    }
    enter_start_directory(s);
    TextFile out;
    if (!out.open(kHexTmpFile, TextFile::Mode::Fresh)) {
        s.ErrorText = "Cannot open output file.\n";
        if (out.refused_not_regular())
            s.ErrorText += not_regular_file_text(kHexTmpFile) + "\n";
        return 1;
    }
    if (!dump.flash_error.empty())
        return failed(s, out, dump.flash_error);
    // The close counts too, since buffered data may fail to reach the disk only then.
    if (!out.write(hex_text(dump.flash)) || !out.close())
        return failed(s, out, kHexTmpWriteErrorText);
    return 0;
}

int convert_dump_to_hex(ImageState& s)
{
    // The dump is read before write_hex_tmp changes directory, so a relative path resolves from
    // the caller's folder.
    return write_hex_tmp(s, read_dump_file(s.CurrentFilePath));
}

} // namespace tavrik
