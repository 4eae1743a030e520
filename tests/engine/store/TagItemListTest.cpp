/*
 * Checks how ParseTagLines turns caret-led text lines into TTagItemList entries, and how the list
 * finds, walks and reuses its items. Most cases go through parse(), which runs ParseTagLines with
 * the describe callback and copies every item's tag, value and description into comparable Parsed
 * records. errorOf() runs the same path and returns the thrown Exception's message, or "no error"
 * when nothing was thrown. The last test shows that items left from an earlier parse come back
 * blank and stay outside the count.
 */
#include "engine/store/TagItemList.h"
#include "base/Exceptions.h"
#include "engine/store/TagLineParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A plain copy of one parsed item. The defaulted == lets ElementsAre compare whole records field
// by field.
struct Parsed {
    std::string tag, value, description;
    bool operator==(const Parsed&) const = default;
};

// gtest finds this overload through argument lookup, so a failed match prints a record as {tag,
// "value", "description"}.
void PrintTo(const Parsed& p, std::ostream* os) {
    *os << '{' << p.tag << ", \"" << p.value << "\", \"" << p.description << "\"}";
}

// This is the description callback handed to ParseTagLines. It fills in text only for AAE and
// leaves the description alone for other tags, so every other tag here expects an empty
// description.
void describe(std::string_view tag, std::string& description) {
    if (tag == "AAE")
        description = "Tax agent number";
}

// Parses into a fresh list and copies the items in index order, so the result also shows how many
// items the parser kept.
std::vector<Parsed> parse(const std::vector<std::string>& lines) {
    TTagItemList items;
    ParseTagLines(lines, items, describe);
    std::vector<Parsed> result;
    for (int i = 0; i < items.ItemCount(); ++i) {
        const TTagItemDetail* item = items.ItemAt(i);
        result.push_back({item->Tag, item->Value, item->Description});
    }
    return result;
}

std::string errorOf(const std::vector<std::string>& lines) {
    try {
        parse(lines);
    } catch (const Exception& e) {
        return e.what();
    }
    return "no error";
}

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A lone ^ZZZ line gives no items at all, which shows that the final line never yields an item.
TEST(ParseTagLines, TurnsLinesIntoItemsAndDropsTheLastLine) {
    EXPECT_THAT(parse({"^AAE12345678", "^ZZZ"}),
                ElementsAre(Parsed{"AAE", "12345678", "Tax agent number"}));
    EXPECT_THAT(parse({"^AWRCU", "^AAE12345678"}), ElementsAre(Parsed{"AWR", "CU", ""}))
        << "without ^ZZZ the last real item is lost";
    EXPECT_THAT(parse({"^ZZZ"}), IsEmpty());
}

// Surrounding blanks and tabs are trimmed. A line with no caret continues the previous value and
// is joined with one space, and an embedded CR LF also becomes one space. An empty line leaves the
// value as it was, and a tag with no text keeps an empty value.
TEST(ParseTagLines, TrimsValuesAndJoinsContinuationLines) {
    EXPECT_THAT(parse({"^ACR  Agent Name \t", "^ZZZ"}),
                ElementsAre(Parsed{"ACR", "Agent Name", ""}));
    EXPECT_THAT(parse({"^BFYfirst", "second", "^ZZZ"}),
                ElementsAre(Parsed{"BFY", "first second", ""}));
    EXPECT_THAT(parse({"^AWBline\r\nbreak", "^ZZZ"}), ElementsAre(Parsed{"AWB", "line break", ""}));
    EXPECT_THAT(parse({"^AAE1", "", "^ZZZ"}), ElementsAre(Parsed{"AAE", "1", "Tax agent number"}));
    EXPECT_THAT(parse({"^BLI", "^BLJ", "^ZZZ"}),
                ElementsAre(Parsed{"BLI", "", ""}, Parsed{"BLJ", "", ""}));
}

// A caret inside a value starts a new item whose tag is the next three characters. In "^ABHa^b"
// only one character follows the inner caret before the line ends, so the length error is raised.
TEST(ParseTagLines, ACaretInsideAValueStartsANewItem) {
    EXPECT_THAT(parse({"^ABHa^XYZrest", "^ZZZ"}),
                ElementsAre(Parsed{"ABH", "a", ""}, Parsed{"XYZ", "rest", ""}));
    EXPECT_EQ(errorOf({"^ABHa^b", "^ZZZ"}),
              "Invalid tag value found. Tag is not 3 characters in length");
    EXPECT_THAT(parse({"^AB^CDEx", "^ZZZ"}),
                ElementsAre(Parsed{"AB", "", ""}, Parsed{"CDE", "x", ""}))
        << "a short tag is only refused at the end of a line";
}

// Empty input, an empty first line, or a first line that does not start with a caret give the
// generic message. A caret with fewer than three characters after it at the end of a line gives
// the length message.
TEST(ParseTagLines, RefusesMalformedText) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "Tag file is invalid"},
        {{""}, "Tag file is invalid"},
        {{" ^AAE1"}, "Tag file is invalid"},
        {{"AAE1", "^ZZZ"}, "Tag file is invalid"},
        {{"^AB", "^ZZZ"}, "Invalid tag value found. Tag is not 3 characters in length"},
        {{"^A", "^ZZZ"}, "Invalid tag value found. Tag is not 3 characters in length"},
        {{"^"}, "Invalid tag value found. Tag is not 3 characters in length"},
    };
    for (const auto& [lines, message] : cases)
        EXPECT_EQ(errorOf(lines), message) << ::testing::PrintToString(lines);
}

// The OLD item is gone after the parse, and a null callback leaves descriptions empty. The failed
// parse still leaves zero items, so the list is cleared before the input is checked.
TEST(ParseTagLines, ClearsTheListFirstAndWorksWithoutDescriptions) {
    TTagItemList items;
    items.NewItem()->Tag = "OLD";
    ParseTagLines({"^AAE1", "^ZZZ"}, items, nullptr);
    ASSERT_EQ(items.ItemCount(), 1);
    EXPECT_EQ(items.ItemAt(0)->Description, "");
    EXPECT_THROW(ParseTagLines({}, items, nullptr), Exception);
    EXPECT_EQ(items.ItemCount(), 0);
}

// IndexOfTag returns the first index whose tag matches exactly, case included. NextItem returns
// null for the last item, for an item not in the list, and for null. ItemAt throws EListError
// outside 0 to count-1.
TEST(TTagItemList, FindsItemsByExactTagAndWalksToTheNext) {
    TTagItemList items;
    TTagItemDetail* first = items.NewItem();
    first->Tag = "AAU";
    auto second = std::make_unique<TTagItemDetail>();
    second->Tag = "AAU";
    TTagItemDetail* secondRaw = second.get();
    EXPECT_EQ(items.AddItem(std::move(second)), 1);

    EXPECT_EQ(items.IndexOfTag("AAU"), 0);
    EXPECT_EQ(items.IndexOfTag("aau"), -1);
    EXPECT_EQ(items.NextItem(first), secondRaw);
    EXPECT_EQ(items.NextItem(secondRaw), nullptr);
    TTagItemDetail stranger;
    EXPECT_EQ(items.NextItem(&stranger), nullptr);
    EXPECT_EQ(items.NextItem(nullptr), nullptr);
    EXPECT_THROW(items.ItemAt(2), EListError);
    EXPECT_THROW(items.ItemAt(-1), EListError);

    first->Value = "v";
    first->Description = "d";
    first->ClearItem();
    EXPECT_EQ(first->Tag + first->Value + first->Description, "");
    items.ClearItems();
    EXPECT_EQ(items.ItemCount(), 0);
}

// A cleared list keeps its items as spares for the next parse; none of them may show through.
TEST(TTagItemList, ItemsOfAClearedListComeBackEmptyAndStayOutOfSight) {
    TTagItemList items;
    // Three items are parsed so that two of them fall outside the count once the next parse keeps
    // only one.
    ParseTagLines({"^AAEfirst value", "^BBBsecond", "^CCCthird", "^ZZZ"}, items, describe);
    TTagItemDetail* last = items.ItemAt(2);

    // Without a callback, neither the AAE description nor the old value may carry over into the
    // reused first item.
    ParseTagLines({"^CCCx", "^ZZZ"}, items, nullptr);
    ASSERT_EQ(items.ItemCount(), 1);
    EXPECT_EQ(items.ItemAt(0)->Tag + "|" + items.ItemAt(0)->Value + "|" +
                  items.ItemAt(0)->Description,
              "CCC|x|");
    EXPECT_EQ(items.IndexOfTag("BBB"), -1);
    EXPECT_EQ(items.NextItem(items.ItemAt(0)), nullptr);
    // last was the third item of the first parse and now lies beyond the count, so NextItem treats
    // it like a stranger.
    EXPECT_EQ(items.NextItem(last), nullptr);
    EXPECT_THROW(items.ItemAt(1), EListError);

    items.ClearItems();
    // After ClearItems, NewItem hands out a blank item. AddItem returns the index it appended at,
    // here 1, which follows the counted items.
    TTagItemDetail* fresh = items.NewItem();
    EXPECT_EQ(fresh->Tag + fresh->Value + fresh->Description, "");
    EXPECT_EQ(items.AddItem(std::make_unique<TTagItemDetail>()), 1);
    EXPECT_EQ(items.ItemCount(), 2);
    EXPECT_EQ(items.NextItem(fresh), items.ItemAt(1));
    // A third NewItem must also come back blank, even though spare items from the earlier parse
    // exist.
    TTagItemDetail* third = items.NewItem();
    EXPECT_EQ(third->Tag + third->Value + third->Description, "");
    EXPECT_EQ(items.ItemCount(), 3);
}

} // namespace
