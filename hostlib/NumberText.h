#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Numbers as the host library reads and writes them in fields: "." as decimal separator, no
// thousands separator, whatever the locale of the host process.

// A value of GetFieldNum: blanks may lead, then an optional sign and decimal digits, nothing
// after, within the 32-bit range. False otherwise.
bool ParseFieldInteger(std::string_view Text, std::int32_t& Value);

// A value of GetFieldVal: blanks may lead and trail; an optional sign, digits with an optional
// "." and decimals, an optional exponent ("E" or "e", optional sign, digits). False otherwise.
bool ParseFieldNumber(std::string_view Text, double& Value);

// SetFieldVal's text: general format with at most 15 significant digits, no trailing zeros, no
// decimal point for a whole number, scientific notation ("1.5E-6", "1E20") only for more than
// 15 digits before the point or a magnitude below 0.00001.
std::string FormatFieldNumber(double Value);
