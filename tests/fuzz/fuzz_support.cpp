/*
 * Gives fuzz targets one temporary folder for the whole process, emptied in place rather than
 * created anew, and reports a failed check on stderr, where a text outside its allowed list is
 * printed as the detail.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace tavrik::fuzz {

std::string as_text(const uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

const std::filesystem::path& fresh_folder()
{
    static test::TempDir dir;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::remove_all(entry.path(), ec);
    std::filesystem::current_path(dir.path());
    return dir.path();
}

void fail(const std::string& what, std::string_view detail)
{
    std::fprintf(stderr, "oracle failed: %s\n", what.c_str());
    // The precision limits the print to the view's length, since a string_view need not end in a
    // zero byte.
    if (!detail.empty())
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void expect_one_of(const std::string& text, std::initializer_list<std::string_view> allowed,
                   const char* what)
{
    for (std::string_view a : allowed)
        if (text == a)
            return;
    fail(what, text);
}

} // namespace tavrik::fuzz
