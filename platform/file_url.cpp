#include "platform/file_url.h"

#include "base/hex_digits.h"

namespace tavrik {

namespace {

constexpr std::string_view kScheme = "file://";

bool kept_as_is(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~/:").find(c) != std::string_view::npos;
}

} // namespace

std::string file_url(std::string_view absolute_path, std::string_view section)
{
    std::string url(kScheme);
    // A drive letter path gets the slash a URL's path begins with.
    if (!absolute_path.empty() && absolute_path.front() != '/' && absolute_path.front() != '\\')
        url += '/';
    for (const char c : absolute_path) {
        if (c == '\\') {
            url += '/';
        } else if (kept_as_is(c)) {
            url += c;
        } else {
            url += '%';
            append_hex(url, static_cast<unsigned char>(c), 2);
        }
    }
    if (!section.empty()) {
        url += '#';
        url += section;
    }
    return url;
}

std::optional<std::string> file_of_url(std::string_view url, bool backslashes)
{
    if (url.substr(0, kScheme.size()) != kScheme)
        return std::nullopt;
    std::string_view path = url.substr(kScheme.size());
    path = path.substr(0, path.find('#'));
    // "/C:/..." is the drive letter path C:/...
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':')
        path.remove_prefix(1);
    std::string file;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            const int byte = i + 2 < path.size() ? hex_pair_value(path[i + 1], path[i + 2]) : -1;
            if (byte < 0)
                return std::nullopt;
            c = static_cast<char>(byte);
            i += 2;
        } else if (c == '/' && backslashes) {
            c = '\\';
        }
        file += c;
    }
    return file;
}

} // namespace tavrik
