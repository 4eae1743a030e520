#include "base/TextUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using ::testing::ElementsAreArray;
using Lines = std::vector<std::string_view>;

TEST(TextUtils, RemoveSpacesRemovesEveryBlank) {
    EXPECT_EQ(RemoveSpaces("123 456 782"), "123456782");
    EXPECT_EQ(RemoveSpaces("  12  "), "12");
    EXPECT_EQ(RemoveSpaces("    "), "");
    EXPECT_EQ(RemoveSpaces("a\tb"), "a\tb") << "only blanks are removed";
}

// The settings file and the tag lines take CR LF as a line end; the window records keep a CR as
// a byte of the line. Both end a line only at LF.
TEST(TextUtils, SplitLinesByLineEnd) {
    struct Case {
        std::string_view text;
        Lines lf;
        Lines lfOrCrLf;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"a", {"a"}, {"a"}},
        {"a\n", {"a"}, {"a"}},
        {"a\nb", {"a", "b"}, {"a", "b"}},
        {"a\r\nb\r\n", {"a\r", "b\r"}, {"a", "b"}},
        {"a\rb", {"a\rb"}, {"a\rb"}},
        {"\n\n", {"", ""}, {"", ""}},
        {"a\n\nb", {"a", "", "b"}, {"a", "", "b"}},
        {"\r\n", {"\r"}, {""}},
        {"a\r", {"a\r"}, {"a"}},
        {"a\r\r\n", {"a\r\r"}, {"a\r"}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(SplitLines(c.text, TLineEnd::Lf), ElementsAreArray(c.lf))
            << ::testing::PrintToString(c.text);
        EXPECT_THAT(SplitLines(c.text, TLineEnd::LfOrCrLf), ElementsAreArray(c.lfOrCrLf))
            << ::testing::PrintToString(c.text);
    }
    EXPECT_THAT(SplitLines("a\r\n"), ElementsAreArray(Lines{"a"})) << "CR LF unless told";
}
