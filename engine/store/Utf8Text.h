#pragma once

#include <cstddef>
#include <string_view>

// File names are bytes, shown and reported as UTF-8 where they are valid UTF-8: the one reading of
// a sequence that the name display and the JSON reports share.

// The length of the UTF-8 sequence starting at Text[Pos] (Pos < Text.size()), or 0 when none
// starts there.
std::size_t Utf8SequenceLength(std::string_view Text, std::size_t Pos);
