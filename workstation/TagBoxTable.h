#pragma once

#include <span>
#include <string_view>

// The boxes of the screens that hold the value of each ELS tag of the CU form, by control name,
// in the order the Validation screen's jump tries them: a screen focuses the first of them that
// it has, shown and enabled. A tag no box holds (the client type, for one) has none.
std::span<const char* const> BoxesOfTag(std::string_view Tag);
