#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Identifiers in the digit groups people read and write on paper. Each format first removes
// every blank; an empty result stays empty. The formats do not check the identifier.

// 7, 8 or 9 digits in groups 1-3-3, 2-3-3 or 3-3-3; any other length without blanks, unchanged.
std::string FormatTFN(std::string_view Text);
// Padded on the left with zeros to the full length, cut after it, then grouped:
std::string FormatABN(std::string_view Text); // 11: 2 3 3 3
std::string FormatDIN(std::string_view Text); // 11: 2 3 3 3
std::string FormatSFN(std::string_view Text); // 9: 4 3 2
std::string FormatACN(std::string_view Text); // 9: 3 3 3
std::string FormatEGN(std::string_view Text); // 8: 3 3 2

// Base to the power Exponent, as e^(Exponent * ln Base) in extended precision rounded to a double;
// the edit control's rounding uses 10 to the power of its decimals.
double Power(std::int32_t Base, std::int32_t Exponent);
