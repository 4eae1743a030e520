/*
 * Tests the text conversions for field numbers. FormatFieldNumber writes a double with at most
 * fifteen significant digits, plain from 0.00001 up to 999999999999999 and in E notation beyond,
 * with negative zero as "0". ParseFieldNumber accepts decimal text with a point, an optional
 * exponent and surrounding blanks, and leaves its output alone when it refuses; ParseFieldInteger
 * allows leading spaces only.
 */
#include "hostlib/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// 0.1 + 0.2 is 0.30000000000000004, which rounds to 0.3 at fifteen digits; 2/3 rounds its last
// digit up to 7.
TEST(FormatFieldNumber, GeneralFormatWithFifteenSignificantDigits) {
    const std::pair<double, const char*> cases[] = {
        {1234.5, "1234.5"},
        {3, "3"},
        {-5, "-5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"}, // rounded to fifteen digits
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1234567890123456789.0, "1.23456789012346E18"},
        {1e20, "1E20"},
        {0.00001, "0.00001"},
        {0.0000123, "0.0000123"},
        {0.000001, "1E-6"},
        {-1.5e-6, "-1.5E-6"},
        {1e-300, "1E-300"},
        {123.456, "123.456"},
        {1000000, "1000000"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(FormatFieldNumber(value), text) << value;
    EXPECT_EQ(FormatFieldNumber(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFieldNumber(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FormatFieldNumber(std::nan("")), "NAN");
}

TEST(ParseFieldNumber, DecimalTextWithAPointOnly) {
    const std::pair<const char*, double> good[] = {
        {"1234.5", 1234.5}, {"  -0.25  ", -0.25}, {"+3", 3},         {"5.", 5},
        {".5", 0.5},        {"1e3", 1000},        {"1.5E-2", 0.015}, {"2e+2", 200}};
    for (auto [text, value] : good) {
        double parsed = -1;
        EXPECT_TRUE(ParseFieldNumber(text, parsed)) << text;
        EXPECT_DOUBLE_EQ(parsed, value) << text;
    }
    // "1e999" overflows a double and "inf" or "nan" are refused although formatting writes them;
    // the 7 set before each call shows the output is left untouched.
    for (const char* text : {"", " ", "1,5", "1.2.3", "abc", "1e", "e5", ".", "+-1", "0x10", "inf",
                             "nan", "1 000", "1e999"}) {
        double parsed = 7;
        EXPECT_FALSE(ParseFieldNumber(text, parsed)) << text;
        EXPECT_EQ(parsed, 7) << "left alone: " << text;
    }
}

TEST(ParseFieldInteger, LeadingBlanksButNothingAfter) {
    int32_t value = 0;
    EXPECT_TRUE(ParseFieldInteger("  -12", value));
    EXPECT_EQ(value, -12);
    // "\t5" fails, so a tab is no leading blank; "9999999999" is beyond int32_t.
    for (const char* text : {"", "12 ", "1.0", "1e2", "9999999999", "\t5", "--5"})
        EXPECT_FALSE(ParseFieldInteger(text, value)) << text;
}

} // namespace
