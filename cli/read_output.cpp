#include "cli/read_output.h"

#include "imagefile/readback_copy.h"

namespace tavrik::cli {

bool write_read_output(const std::string& readback, const std::string& output, std::ostream& err)
{
    const std::string error = write_readback_copy(readback, output);
    if (!error.empty())
        err << "tavrik-cli: read: " << error;
    return error.empty();
}

} // namespace tavrik::cli
