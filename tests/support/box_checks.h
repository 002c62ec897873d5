// The check a test of a refusal or a notice makes of the box it expects.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/headless_ui.h"

namespace tavrik::test {

// Success when `box` (a last_box()) was shown and says `text` under
// `caption`; else what was shown instead. For ASSERT_TRUE, which also stops a
// test that goes on to read the box.
::testing::AssertionResult box_says(const RecordedMessageBox* box, const std::string& text,
                                    const std::string& caption);

} // namespace tavrik::test
