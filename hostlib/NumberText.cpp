/*
 * Converts field text to and from numbers without the locale. Parsing trims blanks and checks the
 * shape by hand before from_chars reads the value. Formatting rounds once to 15 significant digits
 * in scientific form, then rebuilds fixed or E notation from those digits and the decimal
 * exponent.
 */
#include "hostlib/NumberText.h"

#include "base/TextUtils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int SignificantDigits = 15;
constexpr int LargestFixedExponent = SignificantDigits - 1; // 15 digits before the point
constexpr int SmallestFixedExponent = -5;                   // 0.00001

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only the space counts as a blank; a tab stays and makes the text invalid.
std::string_view skipLeadingBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

std::string_view trimBlanks(std::string_view text) {
    text = skipLeadingBlanks(text);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::size_t countDigits(std::string_view text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i - from;
}

// [sign] digits [. digits] [E [sign] digits], with at least one digit before the exponent.
bool isDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "."
    // alone fails.
    std::size_t mantissaDigits = countDigits(text, i);
    i += mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        const std::size_t decimals = countDigits(text, i + 1);
        mantissaDigits += decimals;
        i += 1 + decimals;
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentDigits = countDigits(text, i);
        if (exponentDigits == 0)
            return false;
        i += exponentDigits;
    }
    // Anything left over, such as a second point or a trailing letter, fails the whole text.
    return i == text.size();
}

} // namespace

bool ParseFieldInteger(std::string_view Text, std::int32_t& Value) {
    int parsed = 0;
    // Only leading blanks are skipped here, unlike ParseFieldNumber, which also trims trailing
    // ones.
    if (!TryParseInt(skipLeadingBlanks(Text), parsed))
        return false;
    Value = parsed;
    return true;
}

bool ParseFieldNumber(std::string_view Text, double& Value) {
    std::string_view text = trimBlanks(Text);
    // The shape check refuses forms from_chars would otherwise read, such as "inf" or "nan".
    if (!isDecimalNumber(text))
        return false;
    if (text.front() == '+') // from_chars takes no plus sign
        text.remove_prefix(1);
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // A value beyond double's range comes back as result_out_of_range and fails without storing
    // anything.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    Value = parsed;
    return true;
}

std::string FormatFieldNumber(double Value) {
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value > 0 ? "INF" : "-INF";
    if (Value == 0)
        return "0";

    // d.dddddddddddddde±x: the 15 significant digits and the decimal exponent, rounded once.
    char scientific[32];
    // Precision 14 after the point gives 15 significant digits; the longest such text, like
    // "1.23456789012345e+308", fits easily in 32 characters.
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(Value),
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view text(scientific, static_cast<std::size_t>(result.ptr - scientific));
    const std::size_t e = text.find('e');
    // Joins the leading digit with the 14 after it, skipping the point at index 1.
    std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // Trailing zeros go, so 2.5 leaves digits "25" with exponent 0.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = Value < 0 ? "-" : "";
    // For 1e20 the digits are "1" and the exponent 20, giving "1E20"; 0.0000015 gives "1.5E-6".
    if (exponent > LargestFixedExponent || exponent < SmallestFixedExponent) {
        out += digits[0];
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += 'E';
        out += std::to_string(exponent); // "-6" carries its sign, "20" none
    } else if (exponent >= 0) {
        // For 1500 the digits are "15" and the exponent 3, so whole is 4 and the digits are padded
        // to "1500"; 123.45 gives "123" plus ".45".
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() < whole)
            digits.append(whole - digits.size(), '0');
        out += digits.substr(0, whole);
        if (digits.size() > whole)
            out += "." + digits.substr(whole);
    } else {
        // For 0.0025 the digits are "25" and the exponent -3, giving "0." then two zeros then
        // "25".
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}
