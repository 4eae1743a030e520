#pragma once

#include <optional>
#include <string>
#include <string_view>

// Field values on a command line or in a listing: CR, LF, TAB and backslash are written as
// \r, \n, \t and \\, so a value always stays on one line.
std::string EscapeValue(std::string_view Value);

// The reverse; no value for an unknown escape or a backslash at the end.
std::optional<std::string> UnescapeValue(std::string_view Text);
