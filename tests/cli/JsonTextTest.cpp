#include "cli/JsonText.h"

#include "tests/cli/JsonReader.h"

#include <gtest/gtest.h>

namespace {

std::string json(std::string_view Text, TextSource Source) {
    std::string out;
    AppendJsonString(out, Text, Source);
    return out;
}

TEST(JsonText, FormTextIsWindows1252MadeUtf8WithEveryControlEscaped) {
    struct Case {
        std::string_view Bytes;
        std::string_view Json;
    };
    const Case cases[] = {
        {"Citizen", R"("Citizen")"},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"\r\n\t\b\f", R"("\r\n\t\b\f")"},
        {std::string_view("a\x00"
                          "b\x01\x1f\x7f",
                          6),
         R"("a\u0000b\u0001\u001f\u007f")"},
        {"Ren\xE9"
         "e",
         "\"Ren\xC3\xA9"
         "e\""},                                                                // é
        {"\x80 \x9F \xA0 \xFF", "\"\xE2\x82\xAC \xC5\xB8 \xC2\xA0 \xC3\xBF\""}, // € Ÿ nbsp ÿ
        {"\x81\x8D\x8F\x90\x9D", R"("\u0081\u008d\u008f\u0090\u009d")"},        // undefined in 1252
        {"\xC3\xA9", "\"\xC3\x83\xC2\xA9\""}, // read as 1252 even where it looks like UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        EXPECT_EQ(json(c.Bytes, TextSource::FormText), c.Json);
    }
}

TEST(JsonText, EveryByteGivesOneCharacterAStrictReaderAccepts) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string text{'<', static_cast<char>(byte), '>'};
        const std::string line = json(text, TextSource::FormText);
        JsonValue value;
        ASSERT_NO_THROW(value = JsonReader::Parse(line)) << line;
        const std::string& utf8 = value.String;
        ASSERT_GE(utf8.size(), 3u);
        EXPECT_EQ(utf8.front(), '<');
        EXPECT_EQ(utf8.back(), '>');
        // One character between the brackets: a lead byte and only continuation bytes after it.
        const std::string middle = utf8.substr(1, utf8.size() - 2);
        for (std::size_t i = 1; i < middle.size(); ++i)
            EXPECT_EQ(static_cast<unsigned char>(middle[i]) & 0xC0, 0x80);
        if (byte < 0x80) {
            EXPECT_EQ(middle, std::string(1, static_cast<char>(byte)));
        }
    }
}

TEST(JsonText, FileNamesStayAsTheyAreWhenUtf8ElseAreReadAsWindows1252) {
    struct Case {
        std::string_view Name;
        std::string_view Json;
    };
    const Case cases[] = {
        {"forms/Ren\xC3\xA9"
         "e.FRM",
         "\"forms/Ren\xC3\xA9"
         "e.FRM\""}, // UTF-8 é kept
        {"forms/Ren\xE9"
         "e.FRM",
         "\"forms/Ren\xC3\xA9"
         "e.FRM\""},                                          // a 1252 é converted
        {"\xF0\x9F\x98\x80.FRM", "\"\xF0\x9F\x98\x80.FRM\""}, // four bytes kept
        {"a\tb\x01.FRM", R"("a\tb\u0001.FRM")"},
        {"\xC2\x85.FRM", R"("\u0085.FRM")"},  // a C1 control in UTF-8 is escaped too
        {"\xC0\xAF", "\"\xC3\x80\xC2\xAF\""}, // overlong: not UTF-8
        {"\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\xE2\x82\xAC\""}, // a surrogate: not UTF-8
        {"\xF4\x90\x80\x80", "\"\xC3\xB4\\u0090\xE2\x82\xAC\xE2\x82\xAC\""}, // past U+10FFFF
        {"\xE2\x82", "\"\xC3\xA2\xE2\x80\x9A\""},                            // cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        const std::string line = json(c.Name, TextSource::FileName);
        EXPECT_EQ(line, c.Json);
        EXPECT_NO_THROW(JsonReader::Parse(line));
    }
}

} // namespace
