#pragma once

#include "cli/FormReport.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Counts what became of the forms of a batch, for its closing line:
// "10000 forms: 8123 passed, 1811 with V errors, 66 unreadable".
class BatchSummary {
public:
    static constexpr std::size_t OutcomeCount = 4;
    // What each outcome is called in the line, in the order of FormReport::Outcome; an outcome
    // with no word is left out (validate never fails to write).
    using Words = std::array<std::string_view, OutcomeCount>;

    static constexpr Words ValidateWords{"passed", "with V errors", "unreadable", ""};
    static constexpr Words ElsWords{"written", "with V errors", "unreadable", "failed to write"};

    explicit BatchSummary(const Words& Words) : FWords(Words) {}

    void add(FormReport::Outcome Outcome) { ++FCounts[static_cast<std::size_t>(Outcome)]; }
    std::size_t count(FormReport::Outcome Outcome) const {
        return FCounts[static_cast<std::size_t>(Outcome)];
    }

    // The closing line, newline included.
    std::string line() const;

private:
    Words FWords;
    std::array<std::size_t, OutcomeCount> FCounts{};
};
