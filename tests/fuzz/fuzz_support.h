// What every fuzzer shares: the input as text, a fresh start folder per
// input, and oracle failures that stop the fuzzer so that libFuzzer keeps
// the input that caused them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace tavrik::fuzz {

std::string as_text(const uint8_t* data, std::size_t size);

// One folder of the fuzzer's own, made the current directory on the first
// call and emptied on every call: each input starts in an empty folder.
const std::filesystem::path& fresh_folder();

// Prints what the oracle found and aborts.
[[noreturn]] void fail(const std::string& what, std::string_view detail = {});
inline void expect(bool ok, const char* what, std::string_view detail = {})
{
    if (!ok)
        fail(what, detail);
}
// `text` is one of `allowed`.
void expect_one_of(const std::string& text, std::initializer_list<std::string_view> allowed,
                   const char* what);

} // namespace tavrik::fuzz
