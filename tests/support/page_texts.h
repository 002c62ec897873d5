// What the programs name for the port driver and open for new versions in
// the build at hand: the build's settings where it gives them (empty by
// default), else the text beside the programs and the help page's section.
#pragma once

#include <string>

namespace tavrik::test {

// "Driver 'DlPortIO' must be installed!..." where the program's folder is
// not known (the bench) or is `guide`'s folder.
std::string missing_driver_text(const std::string& guide = "DLPORTIO.txt beside the program");
// What Look for new version opens with no ProjectPage line, the help page
// being `help_page` (its full name).
std::string new_versions_target(const std::string& help_page);

} // namespace tavrik::test
