#include "controls/DisplayFormats.h"

#include <gtest/gtest.h>

namespace {

using Format = std::string (*)(std::string_view);

struct Case {
    Format format;
    const char* name;
    const char* in;
    const char* out;
};

TEST(DisplayFormats, GroupAsOnPaper) {
    const Case cases[] = {
        {FormatTFN, "TFN", "123456782", "123 456 782"},
        {FormatTFN, "TFN", "12345678", "12 345 678"},
        {FormatTFN, "TFN", "12 345 678", "12 345 678"},
        {FormatTFN, "TFN", "1234567", "1 234 567"},
        {FormatTFN, "TFN", "123456", "123456"},
        {FormatTFN, "TFN", "1234567890", "1234567890"},
        {FormatTFN, "TFN", " 1 2 3 ", "123"},
        {FormatABN, "ABN", "53004085616", "53 004 085 616"},
        {FormatABN, "ABN", "53 004 085 616", "53 004 085 616"},
        {FormatABN, "ABN", "123456789", "00 123 456 789"},
        {FormatABN, "ABN", "530040856169", "53 004 085 616"},
        {FormatDIN, "DIN", "1", "00 000 000 001"},
        {FormatSFN, "SFN", "7", "0000 000 07"},
        {FormatSFN, "SFN", "123456789", "1234 567 89"},
        {FormatACN, "ACN", "004085616", "004 085 616"},
        {FormatACN, "ACN", "4085616", "004 085 616"},
        {FormatEGN, "EGN", "12345678", "123 456 78"},
        {FormatEGN, "EGN", "1234567890", "123 456 78"},
        {FormatEGN, "EGN", "1A-", "000 001 A-"}, // the formats do not look at the characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format(c.in), c.out) << c.name << " of \"" << c.in << '"';
}

TEST(DisplayFormats, EmptyOrBlankTextStaysEmpty) {
    for (Format format : {FormatTFN, FormatABN, FormatDIN, FormatSFN, FormatACN, FormatEGN}) {
        EXPECT_EQ(format(""), "");
        EXPECT_EQ(format("    "), "");
    }
}

TEST(DisplayFormats, PowerOfTen) {
    EXPECT_DOUBLE_EQ(Power(10, 0), 1);
    EXPECT_DOUBLE_EQ(Power(10, 2), 100);
    EXPECT_DOUBLE_EQ(Power(10, 4), 10000);
    EXPECT_DOUBLE_EQ(Power(2, 10), 1024);
}

} // namespace
