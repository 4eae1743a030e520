/*
 * Holds a form's navigation entries, owned through unique_ptr so that references returned by
 * NewEntry stay valid as the vector grows. Adding entries marks the list unsorted, and the first
 * Find sorts it case-blind by code and then tag. Find then scans for an exact match, falling back
 * to the code's entry with an empty tag. HelpContextOf turns an entry's code into a numeric help
 * context, bounded to the range of int.
 */
#include "workstation/ValidationNavigationList.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

namespace {

// Case-blind ordering of two texts, character by character.
bool lessIgnoringCase(std::string_view A, std::string_view B) {
    // Characters go through unsigned char so that toupper never receives a negative value.
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
        return std::toupper(static_cast<unsigned char>(X)) <
               std::toupper(static_cast<unsigned char>(Y));
    });
}

// The first character is matched as written, so a lowercase 'v' falls to the default base.
int helpContextBase(char First) {
    switch (First) {
    case 'V':
        return 99000000;
    case 'M':
        return 98000000;
    default:
        return 97000000;
    }
}

} // namespace

TValidationNavigationDetail& TValidationNavigationList::NewEntry() {
    FEntries.push_back(std::make_unique<TValidationNavigationDetail>());
    FSorted = false;
    return *FEntries.back();
}

int TValidationNavigationList::ScreenIndexOf(std::string_view ScreenKey) const {
    return FScreenIndexOf ? FScreenIndexOf(ScreenKey) : -1;
}

void TValidationNavigationList::Clear() {
    FEntries.clear();
    // An empty list counts as sorted.
    FSorted = true;
}

void TValidationNavigationList::sortByCodeAndTag() {
    // Stable, so entries equal without regard to case keep the order they were added in.
    std::stable_sort(FEntries.begin(), FEntries.end(), [](const auto& A, const auto& B) {
        if (lessIgnoringCase(A->Code, B->Code))
            return true;
        if (lessIgnoringCase(B->Code, A->Code))
            return false;
        // An empty tag sorts before any other, so a code's any-tag entry comes before its tagged
        // entries.
        return lessIgnoringCase(A->Tag, B->Tag);
    });
    FSorted = true;
}

const TValidationNavigationDetail* TValidationNavigationList::Find(std::string_view Code,
                                                                   std::string_view Tag) {
    if (!FSorted)
        sortByCodeAndTag();
    // The sort only decides which of several exactly equal entries wins: the first one added. The
    // scan still covers the whole list.
    const TValidationNavigationDetail* fallback = nullptr;
    for (const auto& entry : FEntries) {
        if (entry->Code != Code)
            continue;
        if (entry->Tag == Tag)
            return entry.get();
        if (entry->Tag.empty() && !fallback)
            fallback = entry.get();
    }
    return fallback;
}

int TValidationNavigationList::HelpContextOf(const TValidationNavigationDetail& Entry) {
    const std::string_view code = Entry.Code;
    if (code.empty())
        return 0;
    // The number is bounded so that no code, however long its digits, overflows the context.
    constexpr std::int64_t NumberLimit = (INT_MAX - 99000000) / 100;
    std::int64_t number = 0;
    char firstLetter = 0;
    // The first character only chooses the base. Digits anywhere after it join into one number, so
    // "V12A3" reads as 123.
    for (char c : code.substr(1)) {
        if (c >= '0' && c <= '9')
            number = std::min(number * 10 + (c - '0'), NumberLimit);
        else if (!firstLetter)
            firstLetter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::int64_t context = helpContextBase(code.front()) + number * 100;
    if (firstLetter)
        context += firstLetter - 64;
    // The clamp keeps any remaining sum within the range of int.
    return int(std::clamp<std::int64_t>(context, INT_MIN, INT_MAX));
}
