/*
 * Turns identifier text into digit groups. The padded helper strips blanks, left-pads with zeros
 * and truncates to a fixed length, then grouped splits the result by a list of sizes. FormatTFN
 * instead picks its groups from the digit count. Power computes a power through exp and log.
 */
#include "controls/DisplayFormats.h"

#include "base/TextUtils.h"

#include <cmath>
#include <initializer_list>

namespace {

// The text in groups of the given sizes, one blank between groups.
std::string grouped(std::string_view Digits, std::initializer_list<std::size_t> Groups) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t size : Groups) {
        // A group list longer than the text stops early, and substr clips the last group to what
        // is left, so "12345" with {2, 3, 3} gives "12 345".
        if (at >= Digits.size())
            break;
        if (!out.empty())
            out += ' ';
        out += Digits.substr(at, size);
        at += size;
    }
    return out;
}

// Without blanks, padded with leading zeros to Length and cut after it, then grouped.
std::string padded(std::string_view Text, std::size_t Length,
                   std::initializer_list<std::size_t> Groups) {
    std::string digits = RemoveSpaces(Text);
    if (digits.empty())
        return digits;
    // For example, ABN text "1234567" becomes "00001234567" and then "00 001 234 567".
    if (digits.size() < Length)
        digits.insert(0, Length - digits.size(), '0');
    // Text longer than Length loses its trailing digits, so twelve digits given to FormatABN drop
    // the last one.
    digits.resize(Length);
    return grouped(digits, Groups);
}

} // namespace

std::string FormatTFN(std::string_view Text) {
    const std::string digits = RemoveSpaces(Text);
    // Eight digits such as "12345678" give "12 345 678"; a six-digit text comes back without
    // blanks.
    switch (digits.size()) {
    case 7:
        return grouped(digits, {1, 3, 3});
    case 8:
        return grouped(digits, {2, 3, 3});
    case 9:
        return grouped(digits, {3, 3, 3});
    default:
        return digits;
    }
}

std::string FormatABN(std::string_view Text) {
    return padded(Text, 11, {2, 3, 3, 3});
}

std::string FormatDIN(std::string_view Text) {
    return padded(Text, 11, {2, 3, 3, 3});
}

std::string FormatSFN(std::string_view Text) {
    return padded(Text, 9, {4, 3, 2});
}

std::string FormatACN(std::string_view Text) {
    return padded(Text, 9, {3, 3, 3});
}

std::string FormatEGN(std::string_view Text) {
    return padded(Text, 8, {3, 3, 2});
}

double Power(std::int32_t Base, std::int32_t Exponent) {
    // An Exponent of 0 gives exp(0), which is 1 for any positive Base.
    return static_cast<double>(
        std::exp(static_cast<long double>(Exponent) * std::log(static_cast<long double>(Base))));
}
