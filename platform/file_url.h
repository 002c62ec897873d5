// A local file as a file: URL, with a section of the page after '#', so that
// a viewer opens a help page at one of its sections; and the way back, for a
// system whose "open" takes files but no URL with a section.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// `absolute_path` as "/home/me/x.htm" or "C:\Tavrik\x.htm"; every byte other
// than letters, digits, "-._~/:" is written as %XX, a backslash as '/'.
std::string file_url(std::string_view absolute_path, std::string_view section);

// The file a file: URL made by file_url names, in the system's form for
// `backslashes` (Windows), its section dropped; none for any other URL.
std::optional<std::string> file_of_url(std::string_view url, bool backslashes);

} // namespace tavrik
