/*
 * Splits a tag's code text into separate codes and tests a value against them. Plain codes match
 * by exact equality, and "low..high" codes match by integer parsing and bounds, where a
 * zero-padded lower bound also fixes the value's width. Matching reads only Codes, so SetCodeText
 * must run before ValueMatches sees any codes.
 */
#include "engine/tables/V35ItemDetail.h"

#include "base/TextUtils.h"

#include <algorithm>

namespace {

constexpr std::string_view RangeSeparator = "..";

std::size_t digitCount(int value) {
    std::size_t count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

// True when Text is Value written with leading zeros to Width digits and no sign: the same as
// formatting Value that way and comparing the texts, without building the text.
bool isZeroPadded(std::string_view text, int value, std::size_t width) {
    if (value < 0)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    // For value 200 and width 4, digitCount gives 3 and the max is 4, so "0200" passes and "200"
    // fails; a value wider than the width, such as 12345, needs exactly its own 5 digits.
    return text.size() == std::max(width, digitCount(value));
}

} // namespace

void TV35ItemDetail::DefineCodeItem(std::string_view ATag, std::string_view ACodeText) {
    Tag = ATag;
    SetCodeText(ACodeText);
}

void TV35ItemDetail::SetCodeText(std::string_view ACodeText) {
    CodeText = ACodeText;
    Codes.clear();
    std::size_t start = 0;
    // Running to i == size treats the end like a separator, so the last code is kept; the i >
    // start test drops the empty pieces, so "NSW,  VIC" gives exactly two codes.
    for (std::size_t i = 0; i <= ACodeText.size(); ++i) {
        if (i == ACodeText.size() || ACodeText[i] == ',' || ACodeText[i] == ' ') {
            if (i > start)
                Codes.emplace_back(ACodeText.substr(start, i - start));
            start = i + 1;
        }
    }
}

bool TV35ItemDetail::ValueMatches(std::string_view Value) const {
    for (const std::string& code : Codes) {
        // Most codes are plain values: look for a dot before looking for "..".
        const bool isRange =
            code.find('.') != std::string::npos && code.find(RangeSeparator) != std::string::npos;
        if (isRange ? ValueInRange(Value, code) : code == Value)
            return true;
    }
    return false;
}

bool TV35ItemDetail::ValueInRange(std::string_view Value, std::string_view RangeCode) const {
    const auto separator = RangeCode.find(RangeSeparator);
    if (separator == std::string_view::npos)
        return false;
    const std::string_view lowText = RangeCode.substr(0, separator);
    const std::string_view highText = RangeCode.substr(separator + RangeSeparator.size());
    int value = 0, low = 0, high = 0;
    if (!TryParseInt(Value, value) || !TryParseInt(lowText, low) || !TryParseInt(highText, high))
        return false;
    if (value < low || value > high)
        return false;
    // Only a lower bound longer than one digit that starts with zero imposes a width: under
    // "0200..9999" the value "200" is rejected, while "0..9" imposes none.
    if (lowText.size() > 1 && lowText.front() == '0')
        return isZeroPadded(Value, value, lowText.size());
    return true;
}
