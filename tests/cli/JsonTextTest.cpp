/*
 * Checks the JSON string encoding that cuform writes. AppendJsonString has two modes: form text is
 * read byte by byte as Windows-1252, and file names are kept when they are valid UTF-8, with each
 * bad byte replaced. AppendJsonFileMembers adds raw hex bytes for names that are not valid UTF-8.
 * Most results are also parsed with JsonReader, so the output is judged by a strict reader as well
 * as by exact text.
 */
#include "cli/JsonText.h"

#include "tests/cli/JsonReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Starting from an empty string makes the result exactly what AppendJsonString appends.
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
        // Brackets around the byte let the test find its one character in the decoded string.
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

TEST(JsonText, FileNamesStayAsTheyAreWhenUtf8AndShowOtherBytesAsReplacements) {
    struct Case {
        std::string_view Name;
        std::string_view Json;
    };
#define FFFD "\xEF\xBF\xBD"
    // Each byte that cannot start or finish a valid sequence becomes its own replacement
    // character. The overlong pair therefore gives two, and the cut-short pair also gives two.
    const Case cases[] = {
        {"forms/Ren\xC3\xA9"
         "e.FRM",
         "\"forms/Ren\xC3\xA9"
         "e.FRM\""}, // UTF-8 é kept
        {"forms/Ren\xE9"
         "e.FRM",
         "\"forms/Ren" FFFD "e.FRM\""},                       // a single-byte é is not guessed at
        {"\xF0\x9F\x98\x80.FRM", "\"\xF0\x9F\x98\x80.FRM\""}, // four bytes kept
        {"a\tb\x01.FRM", R"("a\tb\u0001.FRM")"},
        {"\xC2\x85.FRM", R"("\u0085.FRM")"},                 // a C1 control in UTF-8 is escaped too
        {"\xC0\xAF", "\"" FFFD FFFD "\""},                   // overlong: not UTF-8
        {"\xED\xA0\x80", "\"" FFFD FFFD FFFD "\""},          // a surrogate: not UTF-8
        {"\xF4\x90\x80\x80", "\"" FFFD FFFD FFFD FFFD "\""}, // past U+10FFFF
        {"\xE2\x82", "\"" FFFD FFFD "\""},                   // cut short
    };
#undef FFFD
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        const std::string line = json(c.Name, TextSource::FileName);
        EXPECT_EQ(line, c.Json);
        // Invalid names are replaced, so even they must give text that the strict reader accepts.
        EXPECT_NO_THROW(JsonReader::Parse(line));
    }
}

// The name a reader recovers from the members: fileBytes when given, else file.
std::string nameFrom(const JsonValue& Object) {
    if (!Object.Members.count("fileBytes"))
        return Object["file"].String;
    const std::string& hex = Object["fileBytes"].String;
    EXPECT_EQ(hex.size() % 2, 0u) << hex;
    std::string name;
    // fileBytes holds two hex digits per raw byte; for example the pair "e9" gives byte 0xE9. The
    // i + 1 bound ignores a stray last digit, which the EXPECT above already reports.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        name += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return name;
}

TEST(JsonText, FileMembersKeepEveryNameExactAndDistinct) {
    // The single-byte é and the real replacement character both produce the same "file" text. Only
    // fileBytes tells them apart, and the pairwise check at the end depends on that.
    const std::string_view names[] = {
        "\xE9.FRM",         // a single-byte é
        "\xC3\xA9.FRM",     // the UTF-8 é
        "\xEF\xBF\xBD.FRM", // a real replacement character
        std::string_view("a\nb\x00\xFF.FRM", 9),
        "\\x.FRM",
    };
    std::vector<std::string> lines;
    for (std::string_view name : names) {
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        std::string line = "{";
        AppendJsonFileMembers(line, name);
        line += "}";
        JsonValue object;
        ASSERT_NO_THROW(object = JsonReader::Parse(line)) << line;
        EXPECT_EQ(nameFrom(object), name);
        // fileBytes is written only for names that are not valid UTF-8. A valid name is fully
        // recovered from "file" alone.
        EXPECT_EQ(object.Members.count("fileBytes"), IsValidUtf8(name) ? 0u : 1u);
        lines.push_back(line);
    }
    EXPECT_EQ(lines[0], "{\"file\":\"\xEF\xBF\xBD.FRM\",\"fileBytes\":\"e92e46524d\"}");
    EXPECT_EQ(lines[1], "{\"file\":\"\xC3\xA9.FRM\"}");
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            EXPECT_NE(lines[i], lines[j]);
}

} // namespace
