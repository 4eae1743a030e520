#include "controls/ValidChars.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The characters of Set, in byte order.
std::string members(const TCharSet& Set) {
    std::string chars;
    for (unsigned c = 0; c < 256; ++c)
        if (Set.test(c))
            chars += static_cast<char>(c);
    return chars;
}

struct TParseCase {
    const char* Text;
    const char* Members;
};

class ValidCharsParse : public testing::TestWithParam<TParseCase> {};

TEST_P(ValidCharsParse, GivesTheSet) {
    const TValidCharsResult result = ParseValidChars(GetParam().Text);
    EXPECT_TRUE(result.Ok);
    EXPECT_EQ(members(result.Set), GetParam().Members);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValidCharsParse,
    testing::Values(TParseCase{"", ""}, TParseCase{"0..9,A", "0123456789A"},
                    TParseCase{"-,0..9,.", "-.0123456789"},
                    // Three commas in the middle: the comma itself.
                    TParseCase{"a,,,b", ",ab"},
                    // A leading comma element, and one at the very end.
                    TParseCase{",,x", ",x"}, TParseCase{"x,,", ",x"},
                    // A range may start at the comma; the middle two characters are not looked at.
                    TParseCase{",..0,z", ",-./0z"}, TParseCase{"aXYc", "abc"},
                    // A range written backwards adds nothing.
                    TParseCase{"z..a,Q", "Q"}, TParseCase{"Y, ,N", " NY"},
                    // Bytes above 127 are characters like any other.
                    TParseCase{"\xE0..\xE2", "\xE0\xE1\xE2"}));

TEST(ValidCharsParse, ElementOfAnotherLengthEmptiesTheSet) {
    for (const char* text : {"0-9", "0..9,ab", "A..Z,a..zz", ",.."}) {
        const TValidCharsResult result = ParseValidChars(text);
        EXPECT_FALSE(result.Ok) << text;
        EXPECT_TRUE(result.Set.none()) << text;
    }
}

TEST(ValidCharsParse, BadMessageNamesTheWholeText) {
    EXPECT_EQ(BadValidCharsMessage("0-9"), "Bad ValidChars property 0-9 !");
}

} // namespace
