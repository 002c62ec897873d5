/*
 * Gives the driver message and the new-versions target that follow from the build's settings,
 * where an empty setting selects the fallback: the guide's name or the help page's `new-versions`
 * section.
 */
#include "support/page_texts.h"

#include "build_settings.h"
#include "platform/file_url.h"

namespace tavrik::test {

std::string missing_driver_text(const std::string& guide)
{
    const std::string download = TAVRIK_DRIVER_DOWNLOAD;
    return "Driver 'DlPortIO' must be installed!\n\nDownload:\n" +
           (download.empty() ? "see " + guide + " (where the driver comes from, how to install it)" : download);
}

std::string new_versions_target(const std::string& help_page)
{
    const std::string built = TAVRIK_MAKER_PAGE;
    return built.empty() ? file_url(help_page, "new-versions") : built;
}

} // namespace tavrik::test
