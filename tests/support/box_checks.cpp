/*
 * Compares a recorded message box with the expected text and caption, both exactly. A null box
 * fails first, which keeps the later reads of its fields valid.
 */
#include "support/box_checks.h"

namespace tavrik::test {

::testing::AssertionResult box_says(const RecordedMessageBox* box, const std::string& text,
                                    const std::string& caption)
{
    if (!box)
        return ::testing::AssertionFailure() << "no box was shown";
    if (box->text == text && box->caption == caption)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the box says \"" << box->text << "\" under \"" << box->caption << "\", not \""
           << text << "\" under \"" << caption << "\"";
}

} // namespace tavrik::test
