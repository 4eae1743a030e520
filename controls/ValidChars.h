#pragma once

#include <string>
#include <string_view>

#include "engine/validation/RuleConvention.h"

// The valid-character text of the edit controls: elements separated by commas, each either one
// character or a range written "A..Z". A comma that is itself valid is an element of its own, so
// "a,,,b" holds a, the comma and b; a range may also start at the comma (",..9").

// The longest valid-character text; longer texts are cut.
inline constexpr std::size_t MaxValidCharsLength = 100;

struct TValidCharsResult {
    TCharSet Set;   // empty when the text is bad
    bool Ok = true; // false when an element is neither one character nor a range of four
};

TValidCharsResult ParseValidChars(std::string_view Text);

// The message shown for a bad valid-character text.
std::string BadValidCharsMessage(std::string_view Text);
