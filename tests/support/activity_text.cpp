/*
 * Reduces the recorded history of the activity line to its distinct successive texts.
 */
#include "support/activity_text.h"

#include "tavrik/resources/ids.h"

namespace tavrik::test {

std::string trim_right(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::vector<std::string> activity_texts(const HeadlessUi& ui)
{
    std::vector<std::string> out;
    for (const auto& snap : ui.history(id::kActivityLine)) {
        std::string t = trim_right(snap.text);
        // Compared after trimming, so snapshots that differ in padding or enabled state alone
        // merge into one.
        if (out.empty() || out.back() != t)
            out.push_back(t);
    }
    return out;
}

} // namespace tavrik::test
