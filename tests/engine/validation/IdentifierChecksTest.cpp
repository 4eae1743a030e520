#include "engine/validation/IdentifierChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every text obtained from Digits by changing one digit to another digit.
std::vector<std::string> singleDigitCorruptions(std::string_view Digits) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < Digits.size(); ++i)
        for (char d = '0'; d <= '9'; ++d)
            if (d != Digits[i]) {
                std::string changed(Digits);
                changed[i] = d;
                result.push_back(changed);
            }
    return result;
}

// The text with a blank after every Group characters.
std::string grouped(std::string_view Digits, std::size_t Group) {
    std::string result;
    for (std::size_t i = 0; i < Digits.size(); ++i) {
        if (i > 0 && i % Group == 0)
            result += ' ';
        result += Digits[i];
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Tax file numbers. Sum = digits before the last weighted 10, 7, 8, 4, 6, 3, 5, 2 (fewer for
// shorter numbers) plus the last digit; valid when divisible by 11.

TEST(IsValidTFNTest, ValidNumbers) {
    // 123456782: 10+14+24+16+30+18+35+16 = 163, + 2 = 165 = 15 x 11.
    EXPECT_TRUE(IsValidTFN("123456782"));
    // 876543210: 80+49+48+20+24+9+10+2 = 242, + 0 = 242 = 22 x 11.
    EXPECT_TRUE(IsValidTFN("876543210"));
    // 999999507: 90+63+72+36+54+27+25+0 = 367, + 7 = 374 = 34 x 11.
    EXPECT_TRUE(IsValidTFN("999999507"));
    // Eight digits 12345677: 10+14+24+16+30+18+35 = 147, + 7 = 154 = 14 x 11.
    EXPECT_TRUE(IsValidTFN("12345677"));
    // Seven digits 1000009: 10, + 9 = 19: no. 1000001: 10 + 1 = 11.
    EXPECT_TRUE(IsValidTFN("1000001"));
    EXPECT_FALSE(IsValidTFN("1000009"));
}

TEST(IsValidTFNTest, EverySingleDigitChangeIsCaught) {
    // Every weight is non-zero modulo 11 and a change is at most 9, so no change keeps the sum
    // divisible.
    for (std::string_view valid : {"123456782", "876543210", "999999507", "12345677", "1000001"})
        for (const std::string& bad : singleDigitCorruptions(valid))
            EXPECT_FALSE(IsValidTFN(bad)) << bad;
}

TEST(IsValidTFNTest, BlanksAnywhereAreIgnored) {
    EXPECT_TRUE(IsValidTFN("999 999 507"));
    EXPECT_TRUE(IsValidTFN(" 999999507 "));
    EXPECT_TRUE(IsValidTFN("9 9 9 9 9 9 5 0 7"));
    EXPECT_TRUE(IsValidTFN("  123  456   782"));
    EXPECT_TRUE(IsValidTFN("1234 5677"));
    EXPECT_FALSE(IsValidTFN("999 999 508"));
}

TEST(IsValidTFNTest, EmptyZeroShortAndLong) {
    EXPECT_TRUE(IsValidTFN(""));
    EXPECT_TRUE(IsValidTFN(" "));
    EXPECT_TRUE(IsValidTFN("    "));
    EXPECT_TRUE(IsValidTFN("\t\r\n")); // trimmed empty
    EXPECT_FALSE(IsValidTFN("0"));
    EXPECT_FALSE(IsValidTFN(" 0 "));
    EXPECT_FALSE(IsValidTFN("000000000"));
    EXPECT_FALSE(IsValidTFN("00000000"));
    EXPECT_FALSE(IsValidTFN("0000000"));
    EXPECT_FALSE(IsValidTFN("000 000 000"));
    EXPECT_FALSE(IsValidTFN("+00000000")); // a whole number equal to zero
    EXPECT_FALSE(IsValidTFN("-00000000"));
    EXPECT_FALSE(IsValidTFN("123456"));     // six digits
    EXPECT_FALSE(IsValidTFN("1234567821")); // ten digits
    EXPECT_FALSE(IsValidTFN("12345678200"));
    EXPECT_FALSE(IsValidTFN("1"));
}

TEST(IsValidTFNTest, SixAndTenDigitNumbersFailWhateverTheirSum) {
    // 000011 would sum to 3 + 1 = 4 with the seven-digit weights; irrelevant: too short.
    for (std::string_view t : {"000011", "110000", "0000000011", "1234567820"})
        EXPECT_FALSE(IsValidTFN(t)) << t;
}

// ---------------------------------------------------------------------------------------------
// Tax agent numbers. Digits only, padded to 8 with leading zeros, weights 7 9 8 4 6 3 5 1.

TEST(IsValidAgentNumberTest, ValidNumbers) {
    // 00013000: 1x4 + 3x6 = 22.
    EXPECT_TRUE(IsValidAgentNumber("00013000"));
    // 12345676: 7+18+24+16+30+18+35+6 = 154 = 14 x 11.
    EXPECT_TRUE(IsValidAgentNumber("12345676"));
    // 00013294: 1x4 + 3x6 + 2x3 + 9x5 + 4x1 = 4+18+6+45+4 = 77 = 7 x 11.
    EXPECT_TRUE(IsValidAgentNumber("00013294"));
}

TEST(IsValidAgentNumberTest, EverySingleDigitChangeIsCaught) {
    for (std::string_view valid : {"00013000", "12345676", "00013294"})
        for (const std::string& bad : singleDigitCorruptions(valid))
            EXPECT_FALSE(IsValidAgentNumber(bad)) << bad;
}

TEST(IsValidAgentNumberTest, LeadingZerosArePaddedBack) {
    EXPECT_TRUE(IsValidAgentNumber("13000"));
    EXPECT_TRUE(IsValidAgentNumber("013000"));
    EXPECT_TRUE(IsValidAgentNumber("13294"));
}

TEST(IsValidAgentNumberTest, SeparatorsAreDroppedWithDigitsOnly) {
    EXPECT_TRUE(IsValidAgentNumber("000 130 00"));
    EXPECT_TRUE(IsValidAgentNumber("1234-5676"));
    EXPECT_TRUE(IsValidAgentNumber("A1234567/6"));
    EXPECT_FALSE(IsValidAgentNumber("1234-5677"));
}

TEST(IsValidAgentNumberTest, EmptyZeroAndLong) {
    EXPECT_FALSE(IsValidAgentNumber(""));
    EXPECT_FALSE(IsValidAgentNumber(" "));
    EXPECT_FALSE(IsValidAgentNumber("abc"));
    EXPECT_FALSE(IsValidAgentNumber("0"));
    EXPECT_FALSE(IsValidAgentNumber("00000000"));
    EXPECT_FALSE(IsValidAgentNumber("0000 0000"));
    // Digits after the eighth are ignored: 12345676 followed by anything is valid.
    EXPECT_TRUE(IsValidAgentNumber("123456769"));
    EXPECT_TRUE(IsValidAgentNumber("1234567612345"));
    EXPECT_FALSE(IsValidAgentNumber("123456779"));
}

// ---------------------------------------------------------------------------------------------
// ABN. Sum = (first digit - 1) x 10 + digits 2..11 weighted 1 3 5 ... 19; divisible by 89.

TEST(IsValidABNTest, ValidNumbers) {
    // 51824753556: 40 + 1+24+10+28+63+55+39+75+85+114 = 534 = 6 x 89.
    EXPECT_TRUE(IsValidABN("51824753556"));
    // 48123123124: 30 + 8+3+10+21+9+22+39+15+34+76 = 267 = 3 x 89.
    EXPECT_TRUE(IsValidABN("48123123124"));
    // 84111122223: 70 + 4+3+5+7+9+22+26+30+34+57 = 267.
    EXPECT_TRUE(IsValidABN("84111122223"));
}

TEST(IsValidABNTest, EverySingleDigitChangeIsCaught) {
    // 89 is prime and every weight (10, 1, 3, ... 19) and every change (1..9) is below it.
    for (std::string_view valid : {"51824753556", "48123123124", "84111122223"})
        for (const std::string& bad : singleDigitCorruptions(valid))
            EXPECT_FALSE(IsValidABN(bad)) << bad;
}

TEST(IsValidABNTest, GroupingAndSeparators) {
    EXPECT_TRUE(IsValidABN("84 111 122 223"));
    EXPECT_TRUE(IsValidABN("51 824 753 556"));
    EXPECT_TRUE(IsValidABN(" 51-824-753-556 "));
    EXPECT_FALSE(IsValidABN("51 824 753 557"));
}

TEST(IsValidABNTest, EmptyZeroShortAndLong) {
    EXPECT_TRUE(IsValidABN(""));
    EXPECT_TRUE(IsValidABN("   "));
    EXPECT_FALSE(IsValidABN("00000000000"));
    EXPECT_FALSE(IsValidABN("000 000 000 00"));
    EXPECT_FALSE(IsValidABN("0"));
    EXPECT_FALSE(IsValidABN("8411112222")); // first ten digits of a valid ABN
    EXPECT_FALSE(IsValidABN("abc"));
    // Digits after the eleventh are ignored.
    EXPECT_TRUE(IsValidABN("841111222239"));
    EXPECT_TRUE(IsValidABN("84111122223000000"));
}

TEST(IsValidABNTest, AFirstDigitZeroIsTestedAllTheSame) {
    // 01300000000: -10 + 1x1 + 3x3 = 0, divisible.
    EXPECT_TRUE(IsValidABN("01300000000"));
    // 01000000000: -10 + 1 = -9, not divisible.
    EXPECT_FALSE(IsValidABN("01000000000"));
    // 00000000019: -10 + 1x17 + 9x19 = 178 = 2 x 89.
    EXPECT_TRUE(IsValidABN("00000000019"));
}

TEST(IsAcceptableABNTest, EmptyShortLeadingZeroOrValid) {
    EXPECT_TRUE(IsAcceptableABN(""));
    EXPECT_TRUE(IsAcceptableABN("  "));
    EXPECT_TRUE(IsAcceptableABN("8411112222")); // ten digits: still being typed
    EXPECT_TRUE(IsAcceptableABN("8"));
    EXPECT_TRUE(IsAcceptableABN("abc"));
    EXPECT_TRUE(IsAcceptableABN("01000000000")); // leading 0: not judged
    EXPECT_TRUE(IsAcceptableABN("00000000000"));
    EXPECT_TRUE(IsAcceptableABN("84111122223"));
    EXPECT_TRUE(IsAcceptableABN("84 111 122 223"));
    EXPECT_FALSE(IsAcceptableABN("84111122224"));
    EXPECT_FALSE(IsAcceptableABN("51 824 753 557"));
}

// ---------------------------------------------------------------------------------------------
// ACN / ARBN. S = first 8 digits weighted 8..1; c = 9th. S <= 10: S + c = 10; S > 10:
// S mod 10 = 0 and c = 0, or S mod 10 + c = 10.

TEST(IsValidACNTest, ValidNumbers) {
    // 005749986: 30+35+16+27+18+8 = 134; 4 + 6 = 10.
    EXPECT_TRUE(IsValidACN("005749986"));
    // 004085616: 24+0+32+15+12+1 = 84; 4 + 6 = 10.
    EXPECT_TRUE(IsValidACN("004085616"));
    // 010499966: 7+20+36+27+18+6 = 114; 4 + 6 = 10.
    EXPECT_TRUE(IsValidACN("010499966"));
    // 000000019: S = 1; 1 + 9 = 10.
    EXPECT_TRUE(IsValidACN("000000019"));
    EXPECT_TRUE(IsValidACN("005 749 986"));
}

TEST(IsValidACNTest, OnlyOneCheckDigitFitsEachSum) {
    struct Case {
        const char* First8;
        char Check; // the only valid ninth digit, or 0 for none
    };
    const Case cases[] = {
        {"12345678", '0'}, // S = 8+14+18+20+20+18+14+8 = 120: S mod 10 = 0, so only 0
        {"00000007", '3'}, // S = 7: 7 + 3 = 10
        {"00000050", '0'}, // S = 5 x 2 = 10: 10 + 0 = 10
        {"00000001", '9'}, // S = 1
        {"00000000", 0},   // S = 0: no ninth digit makes 10
        {"00574998", '6'}, // S = 134
    };
    for (const Case& c : cases)
        for (char d = '0'; d <= '9'; ++d) {
            const std::string acn = std::string(c.First8) + d;
            EXPECT_EQ(IsValidACN(acn), d == c.Check) << acn;
        }
}

TEST(IsValidACNTest, EmptyZeroShortAndLong) {
    EXPECT_TRUE(IsValidACN(""));
    EXPECT_TRUE(IsValidACN("  "));
    EXPECT_FALSE(IsValidACN("0"));
    EXPECT_FALSE(IsValidACN(" 0 "));
    EXPECT_FALSE(IsValidACN("000000000"));
    EXPECT_FALSE(IsValidACN("00574998"));    // eight
    EXPECT_FALSE(IsValidACN("0057499860"));  // ten
    EXPECT_FALSE(IsValidACN("005-749-986")); // hyphens are not blanks: eleven characters
}

// ---------------------------------------------------------------------------------------------
// SFN. S = first 8 digits weighted 32 16 8 4 2 1 128 64; r = S mod 11; c = 9th.
// r = 10 and c = 0, or r < 10 and r = c.

TEST(IsValidSFNTest, OnlyOneCheckDigitFitsEachRemainder) {
    struct Case {
        const char* First8;
        char Check;
    };
    const Case cases[] = {
        // 32+32+24+16+10+6+896+512 = 1528 = 138 x 11 + 10: only 0.
        {"12345678", '0'},
        // 32+16+8+4+2+1+128+64 = 255 = 23 x 11 + 2.
        {"11111111", '2'},
        // 0: remainder 0.
        {"00000000", '0'},
        // 9 x 255 = 2295 = 208 x 11 + 7.
        {"99999999", '7'},
        // 1 x 128 = 128 = 11 x 11 + 7; 1 x 64 = 64 = 5 x 11 + 9.
        {"00000010", '7'},
        {"00000001", '9'},
    };
    for (const Case& c : cases)
        for (char d = '0'; d <= '9'; ++d) {
            const std::string sfn = std::string(c.First8) + d;
            EXPECT_EQ(IsValidSFN(sfn), d == c.Check) << sfn;
        }
}

TEST(IsValidSFNTest, BlanksEmptyZeroShortAndLong) {
    EXPECT_TRUE(IsValidSFN("123 456 780"));
    EXPECT_TRUE(IsValidSFN(""));
    EXPECT_TRUE(IsValidSFN(" "));
    EXPECT_FALSE(IsValidSFN("0"));
    EXPECT_FALSE(IsValidSFN("11111111"));
    EXPECT_FALSE(IsValidSFN("1111111120"));
}

// ---------------------------------------------------------------------------------------------
// DIN. Digits only, 9 to 11, padded to 11; digits 10 and 11 moved to the front; not starting
// with 0; then the ABN sum divisible by 89.

TEST(IsValidDINTest, TheTestABNWithItsFirstTwoDigitsMovedToTheEnd) {
    EXPECT_TRUE(IsValidDIN("11112222384")); // rearranged: 84111122223
    EXPECT_TRUE(IsValidDIN("1111 2222 384"));
    for (const std::string& bad : singleDigitCorruptions("11112222384"))
        EXPECT_FALSE(IsValidDIN(bad)) << bad;
}

TEST(IsValidDINTest, NineAndTenDigitsArePadded) {
    // 123452884 -> 00123452884 -> 84001234528: 70 + 4+0+0+7+18+33+52+75+34+152 = 445 = 5 x 89.
    EXPECT_TRUE(IsValidDIN("123452884"));
    EXPECT_TRUE(IsValidDIN("0123452884"));
    EXPECT_TRUE(IsValidDIN("00123452884"));
    EXPECT_FALSE(IsValidDIN("123452885"));
}

TEST(IsValidDINTest, ARearrangedLeadingZeroFailsEvenWhenTheSumDivides) {
    // 00000001900 -> 00000000019, whose sum is 178 = 2 x 89, but it starts with 0.
    EXPECT_TRUE(IsValidABN("00000000019"));
    EXPECT_FALSE(IsValidDIN("00000001900"));
}

TEST(IsValidDINTest, EmptyShortAndLong) {
    EXPECT_TRUE(IsValidDIN(""));
    EXPECT_TRUE(IsValidDIN("  "));
    EXPECT_FALSE(IsValidDIN("12345288"));     // eight digits
    EXPECT_FALSE(IsValidDIN("111122223840")); // twelve digits
    EXPECT_FALSE(IsValidDIN("0"));
    EXPECT_FALSE(IsValidDIN("abc"));
}

// ---------------------------------------------------------------------------------------------
// EGN. Eight characters; S = first 7 weighted 10 7 8 4 6 3 5, plus the eighth; divisible by 11.

TEST(IsValidEGNTest, ValidNumbers) {
    // 12345677: 10+14+24+16+30+18+35 = 147, + 7 = 154 = 14 x 11.
    EXPECT_TRUE(IsValidEGN("12345677"));
    EXPECT_TRUE(IsValidEGN("1234 5677"));
    // 10000001: 10 + 1 = 11.
    EXPECT_TRUE(IsValidEGN("10000001"));
    for (std::string_view valid : {"12345677", "10000001"})
        for (const std::string& bad : singleDigitCorruptions(valid))
            EXPECT_FALSE(IsValidEGN(bad)) << bad;
}

TEST(IsValidEGNTest, EmptyZeroShortAndLong) {
    EXPECT_TRUE(IsValidEGN(""));
    EXPECT_TRUE(IsValidEGN(" "));
    EXPECT_FALSE(IsValidEGN("0"));
    EXPECT_FALSE(IsValidEGN("00000000")); // sum 0 is divisible, but eight zeros are refused
    EXPECT_FALSE(IsValidEGN("0000 0000"));
    EXPECT_FALSE(IsValidEGN("1234567"));
    EXPECT_FALSE(IsValidEGN("123456770"));
}

// ---------------------------------------------------------------------------------------------
// Junk never crashes. The expected answers follow the ATO's algorithms: routines that keep only the
// digits never see a letter; the others (TFN, ACN, SFN, EGN) count a non-digit as 0, so a text
// of the right length with no digit at all sums to 0 and passes. Nine or eleven zeros are not
// the "00000000" the agent check refuses, and their first eight digits sum to 0; the SFN check
// refuses no zeros at all. Control characters (NUL included) are trimmed like blanks.

struct JunkCase {
    std::string Text;
    bool TFN, Agent, ABN, AcceptableABN, ACN, SFN, DIN, EGN;
};

TEST(IdentifierJunkTest, EveryRoutineAnswersWithoutCrashing) {
    const std::string nines(100, '9');
    const std::string ones(30, '1');
    const std::string huge(100000, '7');
    // clang-format off
    const JunkCase cases[] = {
        // text                        TFN    Agent  ABN    AccABN ACN    SFN    DIN    EGN
        {"abc",                         false, false, false, true,  false, false, false, false},
        {"ABCDEFGHIJK",                 false, false, false, true,  false, false, false, false},
        {"abcdefghi",                   true,  false, false, true,  false, true,  false, false},
        {"abcdefgh",                    true,  false, false, true,  false, false, false, true},
        {"!!!!!!!!!",                   true,  false, false, true,  false, true,  false, false},
        {"123-456-782",                 false, false, false, true,  false, false, false, false},
        {"123.456.782",                 false, false, false, true,  false, false, false, false},
        {"12345678x",                   false, false, false, true,  true,  true,  false, false},
        {"x23456782",                   false, false, false, true,  false, false, false, false},
        {"+",                           false, false, false, true,  false, false, false, false},
        {"-",                           false, false, false, true,  false, false, false, false},
        {"\t123456782",                 false, false, false, true,  false, false, false, false},
        {"00",                          false, false, false, true,  false, false, false, false},
        {"000000000",                   false, true,  false, true,  false, true,  false, false},
        {"00000000000",                 false, true,  false, true,  false, false, false, false},
        {ones,                          false, false, false, false, false, false, false, false},
        {nines,                         false, false, false, false, false, false, false, false},
        {huge,                          false, false, false, false, false, false, false, false},
        {"12345678901234567890",        false, false, false, false, false, false, false, false},
        {"  1 2 3  ",                   false, false, false, true,  false, false, false, false},
        {"\x7f\x80\xff",                false, false, false, true,  false, false, false, false},
        {std::string("\0\0\0", 3),      true,  false, true,  true,  true,  true,  true,  true},  // trims to empty
        {"51-824-753-556",              false, false, true,  true,  false, false, false, false},
        {"518247535561",                false, false, true,  true,  false, false, false, false},
    };
    // clang-format on
    for (const JunkCase& c : cases) {
        const std::string shown = c.Text.size() > 40 ? c.Text.substr(0, 40) + "..." : c.Text;
        EXPECT_EQ(IsValidTFN(c.Text), c.TFN) << shown;
        EXPECT_EQ(IsValidAgentNumber(c.Text), c.Agent) << shown;
        EXPECT_EQ(IsValidABN(c.Text), c.ABN) << shown;
        EXPECT_EQ(IsAcceptableABN(c.Text), c.AcceptableABN) << shown;
        EXPECT_EQ(IsValidACN(c.Text), c.ACN) << shown;
        EXPECT_EQ(IsValidSFN(c.Text), c.SFN) << shown;
        EXPECT_EQ(IsValidDIN(c.Text), c.DIN) << shown;
        EXPECT_EQ(IsValidEGN(c.Text), c.EGN) << shown;
        EXPECT_FALSE(IsTestTFN(c.Text)) << shown;
        EXPECT_FALSE(IsTestAgentNumber(c.Text)) << shown;
        EXPECT_FALSE(IsTestABN(c.Text)) << shown;
    }
}

// ---------------------------------------------------------------------------------------------
// Test identifiers

TEST(TestIdentifierListsTest, CountsFirstAndLastEntries) {
    ASSERT_EQ(TestTFNs.size(), 164u);
    ASSERT_EQ(TestAgentNumbers.size(), 28u);
    ASSERT_EQ(TestABNs.size(), 14u);
    EXPECT_EQ(TestTFNs.front(), "999999507");
    EXPECT_EQ(TestTFNs[46], "100000001");
    EXPECT_EQ(TestTFNs.back(), "50000005");
    EXPECT_EQ(TestAgentNumbers.front(), "00013000");
    EXPECT_EQ(TestAgentNumbers.back(), "00013294");
    EXPECT_EQ(TestABNs.front(), "84111122223");
    EXPECT_EQ(TestABNs.back(), "55222288889");
}

TEST(TestIdentifierListsTest, EntriesAreDistinctDigitTexts) {
    for (auto list : {TestTFNs, TestAgentNumbers, TestABNs}) {
        std::set<std::string_view> seen(list.begin(), list.end());
        EXPECT_EQ(seen.size(), list.size());
        for (std::string_view entry : list)
            EXPECT_TRUE(std::all_of(entry.begin(), entry.end(), [](char c) {
                return c >= '0' && c <= '9';
            })) << entry;
    }
    for (std::string_view t : TestTFNs)
        EXPECT_TRUE(t.size() == 8 || t.size() == 9) << t;
    for (std::string_view a : TestAgentNumbers)
        EXPECT_EQ(a.size(), 8u) << a;
    for (std::string_view a : TestABNs)
        EXPECT_EQ(a.size(), 11u) << a;
}

TEST(TestIdentifierListsTest, EveryTestTFNPassesTheTFNCheckAndIsATestTFN) {
    for (std::string_view t : TestTFNs) {
        EXPECT_TRUE(IsValidTFN(t)) << t;
        EXPECT_TRUE(IsTestTFN(t)) << t;
        EXPECT_TRUE(IsValidTFN(grouped(t, 3))) << grouped(t, 3);
        EXPECT_TRUE(IsTestTFN(grouped(t, 3))) << grouped(t, 3);
        EXPECT_FALSE(IsTestAgentNumber(t)) << t;
        EXPECT_FALSE(IsTestABN(t)) << t;
    }
}

TEST(TestIdentifierListsTest, EveryTestAgentNumberPassesTheAgentCheck) {
    for (std::string_view a : TestAgentNumbers) {
        EXPECT_TRUE(IsValidAgentNumber(a)) << a;
        EXPECT_TRUE(IsTestAgentNumber(a)) << a;
        EXPECT_FALSE(IsTestTFN(a)) << a;
    }
}

TEST(TestIdentifierListsTest, EveryTestABNPassesTheABNCheck) {
    for (std::string_view a : TestABNs) {
        EXPECT_TRUE(IsValidABN(a)) << a;
        EXPECT_TRUE(IsAcceptableABN(a)) << a;
        EXPECT_TRUE(IsTestABN(a)) << a;
        EXPECT_TRUE(IsTestABN(grouped(a, 3))) << a;
        // Each test ABN with its first two digits moved to the end is a valid DIN.
        const std::string din = std::string(a.substr(2)) + std::string(a.substr(0, 2));
        EXPECT_TRUE(IsValidDIN(din)) << din;
    }
}

TEST(TestIdentifierListsTest, TFNEdgeCases) {
    EXPECT_FALSE(IsValidTFN("999999508"));
    EXPECT_TRUE(IsValidTFN("999 999 507"));
    EXPECT_FALSE(IsTestTFN("999999508"));
}

TEST(TestIdentifierListsTest, MatchingIsExactOnTheDigits) {
    EXPECT_TRUE(IsTestTFN("999-999-507"));
    EXPECT_TRUE(IsTestTFN(" 70091946 "));
    EXPECT_FALSE(IsTestTFN("070091946")); // no padding either way
    EXPECT_FALSE(IsTestTFN("9999995070"));
    EXPECT_FALSE(IsTestTFN("123456782"));
    EXPECT_FALSE(IsTestTFN(""));
    EXPECT_TRUE(IsTestAgentNumber("000 130 00"));
    EXPECT_FALSE(IsTestAgentNumber("13000")); // valid, but not the text of an entry
    EXPECT_TRUE(IsValidAgentNumber("13000"));
    EXPECT_FALSE(IsTestAgentNumber("12345676"));
    EXPECT_FALSE(IsTestAgentNumber(""));
    EXPECT_TRUE(IsTestABN("84 111 122 223"));
    EXPECT_FALSE(IsTestABN("51824753556"));
    EXPECT_FALSE(IsTestABN("8411112222"));
    EXPECT_FALSE(IsTestABN(""));
}

// ---------------------------------------------------------------------------------------------
// The identifier V-edits

TEST(IdentifierVEditsTest, V20) {
    std::string message;
    EXPECT_FALSE(CheckV20("123456782", message, false));
    EXPECT_FALSE(CheckV20("", message, false));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(CheckV20("123456783", message, false));
    EXPECT_EQ(message, "V20 - Invalid TFN");
    message.clear();
    EXPECT_TRUE(CheckV20("0", message, true));
    EXPECT_EQ(message, "V20 - Invalid TFN\r");
}

TEST(IdentifierVEditsTest, V21SkipsAnEmptyValue) {
    std::string message;
    EXPECT_FALSE(CheckV21("", message, false));
    EXPECT_FALSE(CheckV21("00013000", message, false));
    EXPECT_FALSE(CheckV21("13000", message, false));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(CheckV21("00013001", message, false));
    EXPECT_EQ(message, "V21 - Invalid tax agent number");
    message.clear();
    EXPECT_TRUE(CheckV21(" ", message, false)); // not empty: checked, no digits
    EXPECT_EQ(message, "V21 - Invalid tax agent number");
}

TEST(IdentifierVEditsTest, V1200) {
    std::string message;
    EXPECT_FALSE(CheckV1200("51824753556", message, false));
    EXPECT_FALSE(CheckV1200("", message, false));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(CheckV1200("51824753557", message, false));
    EXPECT_EQ(message, "V1200 - Invalid ABN");
    message.clear();
    EXPECT_TRUE(CheckV1200("00000000000", message, false));
    EXPECT_EQ(message, "V1200 - Invalid ABN");
}

// One call of a test-identifier edit: its result and message.
template <class Edit>
std::pair<bool, std::string> run(Edit edit, bool TestReturn, std::string_view Value) {
    std::string message;
    const bool failed = edit(TestReturn, Value, message, false);
    EXPECT_EQ(failed, !message.empty());
    return {failed, message};
}

TEST(IdentifierVEditsTest, V1203BothBranches) {
    using R = std::pair<bool, std::string>;
    EXPECT_EQ(run(CheckV1203, false, "999 999 507"),
              R(true, "V1203 - Production returns cannot have test tax file numbers"));
    EXPECT_EQ(run(CheckV1203, false, "123456782"), R(false, ""));
    EXPECT_EQ(run(CheckV1203, false, ""), R(false, ""));
    EXPECT_EQ(run(CheckV1203, true, "123456782"),
              R(true, "Test returns cannot have production tax file numbers"));
    EXPECT_EQ(run(CheckV1203, true, "999999507"), R(false, ""));
    EXPECT_EQ(run(CheckV1203, true, ""), R(false, ""));
}

TEST(IdentifierVEditsTest, V1204BothBranches) {
    using R = std::pair<bool, std::string>;
    EXPECT_EQ(run(CheckV1204, false, "84111122223"),
              R(true, "V1204 - Production returns cannot have test ABN's"));
    EXPECT_EQ(run(CheckV1204, false, "51824753556"), R(false, ""));
    EXPECT_EQ(run(CheckV1204, false, ""), R(false, ""));
    EXPECT_EQ(run(CheckV1204, true, "51824753556"),
              R(true, "Test returns cannot have production ABN's"));
    EXPECT_EQ(run(CheckV1204, true, "84 111 122 223"), R(false, ""));
    EXPECT_EQ(run(CheckV1204, true, ""), R(false, ""));
}

TEST(IdentifierVEditsTest, V1211BothBranchesAndNoConditionOnEmpty) {
    using R = std::pair<bool, std::string>;
    EXPECT_EQ(run(CheckV1211, true, "12345676"),
              R(true, "Test returns cannot have production tax agent numbers"));
    EXPECT_EQ(run(CheckV1211, true, ""),
              R(true, "Test returns cannot have production tax agent numbers"));
    EXPECT_EQ(run(CheckV1211, true, "13000"), // not the text of an entry
              R(true, "Test returns cannot have production tax agent numbers"));
    EXPECT_EQ(run(CheckV1211, true, "00013000"), R(false, ""));
    EXPECT_EQ(run(CheckV1211, false, "00013000"),
              R(true, "V1211 - Production returns cannot have test tax agent numbers"));
    EXPECT_EQ(run(CheckV1211, false, "12345676"), R(false, ""));
    EXPECT_EQ(run(CheckV1211, false, ""), R(false, ""));
}

TEST(IdentifierVEditsTest, TheEditsAppendWithTheCRWhenAsked) {
    std::string message = "x";
    EXPECT_TRUE(CheckV1203(false, "999999507", message, true));
    EXPECT_TRUE(CheckV1204(true, "51824753556", message, true));
    EXPECT_TRUE(CheckV1211(false, "00013000", message, true));
    EXPECT_EQ(message, "xV1203 - Production returns cannot have test tax file numbers\r"
                       "Test returns cannot have production ABN's\r"
                       "V1211 - Production returns cannot have test tax agent numbers\r");
}

} // namespace
