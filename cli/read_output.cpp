/*
 * Hands a saved dump on in one of two ways: "-" streams the FLASH as Intel HEX, and another name
 * goes to write_readback_copy; an error text becomes a message and false.
 */
#include "cli/read_output.h"

#include "imagefile/readback_copy.h"

namespace tavrik::cli {

bool write_read_output(const std::string& readback, const std::string& output, std::ostream& data,
                       std::ostream& err)
{
    if (output == "-") {
        std::string text;
        const std::string error = readback_flash_hex(readback, text);
        // Flushing here brings out a full disk or closed pipe while it can still be reported.
        if (error.empty() && !(data << text << std::flush)) {
            err << "tavrik-cli: read: standard output could not be written\n";
            return false;
        }
        if (!error.empty())
            err << "tavrik-cli: read: " << error;
        return error.empty();
    }
    const std::string error = write_readback_copy(readback, output);
    if (!error.empty())
        err << "tavrik-cli: read: " << error;
    return error.empty();
}

} // namespace tavrik::cli
