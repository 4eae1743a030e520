/*
 * Joins the counts into the closing line: 3 passed and 1 with V errors gives "4 forms: 3 passed, 1
 * with V errors, 0 unreadable"; an outcome with no word is left out of the line but still counts
 * toward the total.
 */
#include "cli/BatchSummary.h"

#include <numeric>

std::string BatchSummary::line() const {
    const std::size_t total = std::accumulate(FCounts.begin(), FCounts.end(), std::size_t{0});
    std::string text = std::to_string(total) + (total == 1 ? " form:" : " forms:");
    const char* separator = " ";
    for (std::size_t i = 0; i < OutcomeCount; ++i) {
        if (FWords[i].empty())
            continue;
        text += separator + std::to_string(FCounts[i]) + " ";
        text += FWords[i];
        separator = ", ";
    }
    return text + "\n";
}
