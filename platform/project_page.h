// The project's web page as the device list tavrik.ini names it, in a line
//   ProjectPage=https://...
// The list's reader takes only lines that begin with "AT" as devices, so the
// line is a comment to it; it keeps to the list's line length (98
// characters), so that the file stays a device list by the list's rules.
// Without such a line "Look for new version" opens the help page at its
// section on new versions.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

inline constexpr std::string_view kProjectPageKey = "ProjectPage=";
inline constexpr const char* kHelpPageFile = "tavrik-hlp.htm";
// The help page's section on new versions and where the driver comes from.
inline constexpr const char* kNewVersionsSection = "new-versions";

struct ProjectPageSetting {
    std::string address;    // empty: no (usable) line
    bool too_long = false;  // a ProjectPage line longer than a list line may be
};

// The first ProjectPage line of a device list's text; blanks around the
// address are dropped.
ProjectPageSetting project_page_in(std::string_view text);
// The same for the file at `path`; no setting when it cannot be read.
ProjectPageSetting project_page_of_file(const std::string& path);

// The page "Look for new version" opens when one is named: the ProjectPage
// line of the list at `list_path`, else `built_page` (the build's setting,
// empty by default); empty when neither names one, and the help page is
// opened instead. A line too long names none: `problem` then says so.
std::string named_project_page(const std::string& list_path, const std::string& built_page,
                               std::string& problem);

} // namespace tavrik
