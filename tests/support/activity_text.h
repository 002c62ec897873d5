// The activity line as the user read it: its texts are padded with blanks.
#pragma once

#include <string>
#include <vector>

#include "support/headless_ui.h"

namespace tavrik::test {

// `text` without its trailing blanks.
std::string trim_right(std::string text);

// The activity line's texts in the order they were shown, trailing blanks
// cut, a text shown again at once kept once.
std::vector<std::string> activity_texts(const HeadlessUi& ui);

} // namespace tavrik::test
