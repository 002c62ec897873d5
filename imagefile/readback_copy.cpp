#include "imagefile/readback_copy.h"

#include <algorithm>
#include <vector>

#include "base/shown_name.h"
#include "imagefile/dump_image.h"
#include "imagefile/memory_writer.h"
#include "platform/text_file.h"

namespace tavrik {

namespace {

// The bytes of the records at their addresses, gaps 0xFF.
std::vector<uint8_t> memory_of(const HexImage& image)
{
    std::vector<uint8_t> memory;
    for (const HexRecord& r : image.records) {
        if (memory.size() < r.address + r.data.size())
            memory.resize(r.address + r.data.size(), 0xFF);
        std::copy(r.data.begin(), r.data.end(), memory.begin() + r.address);
    }
    return memory;
}

std::string write_memory(const std::vector<uint8_t>& memory, const std::string& path)
{
    const OutputFormat format = output_format_of(path).value_or(OutputFormat::Binary);
    const std::string text = memory_file_text(memory, format, path);
    ReplacingTextFile file(path);
    const bool written = file.open() &&
                         (format == OutputFormat::Binary ? file.file().write_bytes(text) : file.file().write(text)) &&
                         file.commit();
    return written ? std::string() : "Cannot write " + shown_name(path) + "; a previous file of that name is kept.\n";
}

// The dump read once; what went wrong, or empty.
std::string read_readback(const std::string& readback, DumpImage& dump)
{
    dump = read_dump_file(readback);
    if (!dump.opened)
        return "No " + readback + " to save: Read the chip first.\n";
    if (!dump.flash_error.empty() || !dump.eeprom_error.empty())
        return readback + " cannot be read back: " + dump.flash_error + dump.eeprom_error;
    return {};
}

} // namespace

std::string readback_flash_hex(const std::string& readback, std::string& text)
{
    DumpImage dump;
    std::string error = read_readback(readback, dump);
    if (error.empty())
        text = memory_file_text(memory_of(dump.flash), OutputFormat::IntelHex, "");
    return error;
}

std::string write_readback_copy(const std::string& readback, const std::string& output)
{
    DumpImage dump;
    if (std::string error = read_readback(readback, dump); !error.empty())
        return error;
    std::string error = write_memory(memory_of(dump.flash), output);
    if (error.empty())
        error = write_memory(memory_of(dump.eeprom), eeprom_output_path(output));
    return error;
}

} // namespace tavrik
