#include "platform/project_page.h"

#include "base/shown_name.h"
#include "platform/text_file.h"

namespace tavrik {

namespace {

// The device list's longest line and the most of the file read for the
// setting (a device list has dozens of lines).
constexpr std::size_t kMaxLineLength = 98;
constexpr std::size_t kMaxReadBytes = 1024 * 1024;

bool line_end(char c) { return c == '\n' || c == '\r' || c == '\0'; }

std::string_view without_blanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

ProjectPageSetting project_page_in(std::string_view text)
{
    ProjectPageSetting setting;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !line_end(text[end]) && text[end] != '\xFF')
            ++end;
        const std::string_view line = text.substr(start, end - start);
        if (line.substr(0, kProjectPageKey.size()) == kProjectPageKey) {
            if (line.size() > kMaxLineLength)
                setting.too_long = true;
            else
                setting.address = without_blanks(line.substr(kProjectPageKey.size()));
            return setting;
        }
        if (end < text.size() && text[end] == '\xFF')
            break;
        start = end + 1;
    }
    return setting;
}

ProjectPageSetting project_page_of_file(const std::string& path)
{
    TextFile file;
    if (!file.open(path, TextFile::Mode::Read))
        return {};
    std::string text;
    for (int c = file.get(); c >= 0 && text.size() < kMaxReadBytes; c = file.get())
        text.push_back(static_cast<char>(c));
    return project_page_in(text);
}

std::string named_project_page(const std::string& list_path, const std::string& built_page,
                               std::string& problem)
{
    const ProjectPageSetting setting = project_page_of_file(list_path);
    if (setting.too_long) {
        problem = "The line " + std::string(kProjectPageKey) + " of " + shown_name(list_path) +
                  " is longer than " + std::to_string(kMaxLineLength) +
                  " characters, which no line of the list may be: the page is not opened.";
        return {};
    }
    return setting.address.empty() ? built_page : setting.address;
}

} // namespace tavrik
