/*
 * Holds a tag and a list of codes parsed from a text, and tests a value against them. Each code is
 * either exact text or a numeric range written "low..high". ValueMatches stops at the first code
 * that accepts the value.
 */
#include "spec/V35ItemDetail.h"

#include "store/TextUtils.h"

namespace {

constexpr std::string_view RangeSeparator = "..";

// The value with leading zeros up to Width digits.
std::string zeroPadded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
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
    // The loop runs to i == size so that the last piece is flushed. Runs of commas and blanks
    // produce no empty codes: "01, 05..09" gives "01" and "05..09".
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
        const bool isRange = code.find(RangeSeparator) != std::string::npos;
        // A plain code is compared as text, so code "05" does not match value "5".
        if (isRange ? ValueInRange(Value, code) : code == Value)
            return true;
    }
    return false;
}

// The bounds are inclusive, and the value and both bounds must parse with TryParseInt. A low bound
// with a leading zero also fixes the width: with "01..12", "05" passes, while "5" and "005" fail
// because zeroPadded(5, 2) gives "05".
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
    if (lowText.size() > 1 && lowText.front() == '0')
        return zeroPadded(value, lowText.size()) == Value;
    return true;
}
