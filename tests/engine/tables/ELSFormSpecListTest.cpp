/*
 * Checks TELSFormSpecDetail, one row of a form's spec table, and TELSFormSpecList, the ordered
 * container of such rows. ParseDataType maps a data type name to a fixed TELSDataType code
 * whatever its letter case. DefineSpec fills every field of a row from text columns, parsing the
 * numbers, the Y flag and the blank-separated code lists, and ResetSpec empties the row. The
 * container tests use SampleSpecList, whose Populate override clears the list and appends seven
 * rows through NewSpec, to check tag lookup, index bounds, appending and clearing.
 */
#include "engine/tables/ELSFormSpecList.h"
#include "base/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// ---------------------------------------------------------------------------------------------
// Data type names

struct DataTypeCase {
    const char* Name;
    int Code; // the fixed code the format check receives
};

// Names are matched without regard to case, so "Rstd name text" and "rstd name text" both give 3.
// The codes are compared as plain ints, so any change to the enum's numbering shows up here.
TEST(ELSFormSpecDetailTest, ParseDataTypeMapsEveryNameInAnyCaseToItsFixedCode) {
    const DataTypeCase cases[] = {
        {"INTEGER", 0},        {"Integer", 0},      {"NAME TEXT", 1},      {"Name text", 1},
        {"ADDRESS TEXT", 2},   {"address Text", 2}, {"RSTD NAME TEXT", 3}, {"Rstd name text", 3},
        {"rstd name text", 3}, {"TEXT", 4},         {"Text", 4},           {"tExT", 4},
        {"QUESTION", 5},       {"Question", 5},     {"DATE8", 6},          {"Date8", 6},
        {"date8", 6},
    };
    for (const DataTypeCase& c : cases)
        EXPECT_EQ(static_cast<int>(TELSFormSpecDetail::ParseDataType(c.Name)), c.Code) << c.Name;
}

// The message holds the name in upper case with its blanks kept. A doubled inner blank or a
// leading blank makes a name unknown; it is not trimmed away.
TEST(ELSFormSpecDetailTest, ParseDataTypeRaisesForAnUnknownNameInUpperCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Currency", "Unknown ATO data type CURRENCY"},
        {"Date", "Unknown ATO data type DATE"},
        {"Rstd  name text", "Unknown ATO data type RSTD  NAME TEXT"},
        {" Text", "Unknown ATO data type  TEXT"},
        {"", "Unknown ATO data type "},
    };
    for (const auto& [name, message] : cases)
        EXPECT_THAT([&] { TELSFormSpecDetail::ParseDataType(name); },
                    ThrowsMessage<Exception>(StrEq(message)))
            << '"' << name << '"';
}

// ---------------------------------------------------------------------------------------------
// One entry

TEST(ELSFormSpecDetailTest, DefineSpecFillsEveryField) {
    TELSFormSpecDetail entry;
    // The arguments run tag, mandatory flag, data type name, occurs, description, form label,
    // length, VEdits text and Notes text.
    entry.DefineSpec("AAU", "Y", "Name text", "2", "Name ", "2", "38", "V137B V137C V139",
                     "M501 M506");

    EXPECT_EQ(entry.Tag, "AAU");
    EXPECT_TRUE(entry.Mandatory);
    EXPECT_EQ(entry.DataType, edtNameText);
    EXPECT_EQ(entry.Occurs, 2);
    EXPECT_EQ(entry.Description, "Name "); // kept exactly, trailing blank included
    EXPECT_EQ(entry.FormLabel, "2");
    EXPECT_EQ(entry.Length, 38);
    EXPECT_THAT(entry.VEdits, ElementsAre("V137B", "V137C", "V139"));
    EXPECT_THAT(entry.Notes, ElementsAre("M501", "M506"));
}

// Only a lone Y or y sets Mandatory. "Yes" and " Y" leave it false.
TEST(ELSFormSpecDetailTest, MandatoryOnlyForYInEitherCase) {
    const std::pair<const char*, bool> cases[] = {
        {"Y", true}, {"y", true}, {"", false}, {"N", false}, {"Yes", false}, {" Y", false},
    };
    for (const auto& [flag, expected] : cases) {
        TELSFormSpecDetail entry;
        entry.DefineSpec("ABB", flag, "Integer", "", "Year of return", "", "4", "", "");
        EXPECT_EQ(entry.Mandatory, expected) << '"' << flag << '"';
    }
}

// The same text is passed for occurs and length. Text that is not all digits, such as "2x", gives
// 0 rather than a partial 2 or an exception.
TEST(ELSFormSpecDetailTest, OccursAndLengthAreZeroWhenEmptyOrNotANumber) {
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"abc", 0}, {"2x", 0}, {"1", 1}, {"2", 2}, {"38", 38},
    };
    for (const auto& [text, expected] : cases) {
        TELSFormSpecDetail entry;
        entry.DefineSpec("BFY", "", "Text", text, "Reasons", "N", text, "", "");
        EXPECT_EQ(entry.Occurs, expected) << '"' << text << '"';
        EXPECT_EQ(entry.Length, expected) << '"' << text << '"';
    }
}

// Codes split at runs of blanks, and leading or trailing blanks are ignored, so blank-only text
// gives an empty list rather than one empty code.
TEST(ELSFormSpecDetailTest, VEditAndNoteTextsSplitAtRunsOfBlanks) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {"   ", {}},
        {"V21", {"V21"}},
        {"V21 V77", {"V21", "V77"}},
        {"V21  V77", {"V21", "V77"}},
        {"  V1924A V1924B   V1925A  ", {"V1924A", "V1924B", "V1925A"}},
    };
    for (const auto& [text, expected] : cases) {
        TELSFormSpecDetail entry;
        entry.DefineSpec("AAE", "Y", "Integer", "", "Tax agent number", "", "8", text, text);
        EXPECT_EQ(entry.VEdits, expected) << '"' << text << '"';
        EXPECT_EQ(entry.Notes, expected) << '"' << text << '"';
    }
}

// Fields that the second call leaves empty, such as occurs and form label, are reset as well
// instead of keeping ABG's values.
TEST(ELSFormSpecDetailTest, DefineSpecReplacesAnEarlierDefinition) {
    TELSFormSpecDetail entry;
    entry.DefineSpec("ABG", "Y", "Rstd name text", "2", "First name", "2", "15", "V137A V138B",
                     "M501 M505");
    entry.DefineSpec("BLI", "", "Integer", "", "Area code", "", "4", "V139", "");

    EXPECT_EQ(entry.Tag, "BLI");
    EXPECT_FALSE(entry.Mandatory);
    EXPECT_EQ(entry.DataType, edtInteger);
    EXPECT_EQ(entry.Occurs, 0);
    EXPECT_EQ(entry.FormLabel, "");
    EXPECT_THAT(entry.VEdits, ElementsAre("V139"));
    EXPECT_THAT(entry.Notes, IsEmpty());
}

// An unknown type reaches DefineSpec's caller with the same exception and message that
// ParseDataType raises.
TEST(ELSFormSpecDetailTest, DefineSpecWithUnknownTypeRaises) {
    TELSFormSpecDetail entry;
    EXPECT_THAT(
        [&] { entry.DefineSpec("AAA", "Y", "Currency", "", "Amount", "", "10", "V21", ""); },
        ThrowsMessage<Exception>(StrEq("Unknown ATO data type CURRENCY")));
}

// After the reset, DataType is edtInteger, the type whose code is 0.
TEST(ELSFormSpecDetailTest, ResetSpecEmptiesEveryField) {
    TELSFormSpecDetail entry;
    entry.DefineSpec("APP", "Y", "Date8", "2", "Previous name", "5", "38", "V137B V139", "M501");
    entry.ResetSpec();

    EXPECT_FALSE(entry.Mandatory);
    EXPECT_EQ(entry.Occurs, 0);
    EXPECT_EQ(entry.Length, 0);
    EXPECT_EQ(entry.Description, "");
    EXPECT_EQ(entry.FormLabel, "");
    EXPECT_EQ(entry.Tag, "");
    EXPECT_EQ(entry.DataType, edtInteger);
    EXPECT_THAT(entry.VEdits, IsEmpty());
    EXPECT_THAT(entry.Notes, IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The table container

// A small form: a duplicate regular tag, tags outside the three-capitals pattern (one of them
// duplicated as well), and entries told apart by their descriptions.
class SampleSpecList : public TELSFormSpecList {
public:
    // Populate is called here so that the list is filled as soon as it is built.
    SampleSpecList() { Populate(); }

    // Clearing first means a second Populate call rebuilds the seven rows instead of adding seven
    // more.
    void Populate() override {
        ClearSpecs();
        define("AWR", "first AWR");
        define("ab", "first ab");
        define("A1C", "A1C");
        define("AWR", "second AWR");
        define("ABC", "ABC");
        define("ab", "second ab");
        define("ZZZ", "ZZZ");
    }

private:
    // Every sample row is Text with length 10, so only the tag and the description tell the rows
    // apart.
    void define(const char* tag, const char* description) {
        NewSpec()->DefineSpec(tag, "", "Text", "", description, "", "10", "", "");
    }
};

TEST(ELSFormSpecListTest, PopulateFillsTheListInOrder) {
    SampleSpecList list;
    ASSERT_EQ(list.SpecCount(), 7);
    std::vector<std::string> descriptions;
    for (int i = 0; i < list.SpecCount(); ++i)
        descriptions.push_back(list.SpecAt(i)->Description);
    EXPECT_THAT(descriptions, ElementsAre("first AWR", "first ab", "A1C", "second AWR", "ABC",
                                          "second ab", "ZZZ"));
}

// When two rows share a tag, the first wins: AWR gives 0, not 3, and ab gives 1, not 5. A trailing
// blank, a prefix, a longer string or the empty string all give -1.
TEST(ELSFormSpecListTest, IndexOfTagIsExactCaseSensitiveAndFindsTheFirstMatch) {
    SampleSpecList list;
    const std::pair<const char*, int> cases[] = {
        {"AWR", 0},  {"ab", 1},   {"A1C", 2},   {"ABC", 4}, {"ZZZ", 6},   {"awr", -1}, {"AB", -1},
        {"a1c", -1}, {"abc", -1}, {"AWR ", -1}, {"AW", -1}, {"AWRX", -1}, {"XYZ", -1}, {"", -1},
    };
    for (const auto& [tag, expected] : cases)
        EXPECT_EQ(list.IndexOfTag(tag), expected) << '"' << tag << '"';
}

// FindSpec returns the same pointer as SpecAt at the first matching index, and null for a tag no
// row has.
TEST(ELSFormSpecListTest, FindSpecGivesTheFirstEntryOrNone) {
    SampleSpecList list;
    ASSERT_NE(list.FindSpec("AWR"), nullptr);
    EXPECT_EQ(list.FindSpec("AWR"), list.SpecAt(0));
    EXPECT_EQ(list.FindSpec("AWR")->Description, "first AWR");
    ASSERT_NE(list.FindSpec("ab"), nullptr);
    EXPECT_EQ(list.FindSpec("ab")->Description, "first ab");
    EXPECT_EQ(list.FindSpec("aae"), nullptr);
    EXPECT_EQ(list.FindSpec("AAE"), nullptr);
}

// Valid indexes run from 0 to SpecCount()-1, here 0 to 6.
TEST(ELSFormSpecListTest, SpecAtOutsideTheListRaisesListError) {
    SampleSpecList list;
    EXPECT_THROW(list.SpecAt(-1), EListError);
    EXPECT_THROW(list.SpecAt(7), EListError);
    EXPECT_NO_THROW(list.SpecAt(6));
}

// A tag that a lookup missed must be found once it is appended. AddSpec returns the new index, 7
// and then 8, including for a tag outside the three-capitals pattern.
TEST(ELSFormSpecListTest, AddSpecAppendsAndTheEntryIsFoundAfterAnEarlierLookup) {
    SampleSpecList list;
    ASSERT_EQ(list.IndexOfTag("BFY"), -1);
    ASSERT_EQ(list.IndexOfTag("x-1"), -1);

    auto entry = std::make_unique<TELSFormSpecDetail>();
    entry->DefineSpec("BFY", "", "Text", "", "Reasons", "N", "", "", "");
    const TELSFormSpecDetail* added = entry.get();
    EXPECT_EQ(list.AddSpec(std::move(entry)), 7);
    auto irregular = std::make_unique<TELSFormSpecDetail>();
    irregular->DefineSpec("x-1", "", "Text", "", "Irregular", "", "", "", "");
    EXPECT_EQ(list.AddSpec(std::move(irregular)), 8);

    EXPECT_EQ(list.SpecCount(), 9);
    EXPECT_EQ(list.SpecAt(7), added);
    EXPECT_EQ(list.IndexOfTag("BFY"), 7);
    EXPECT_EQ(list.FindSpec("BFY"), added);
    EXPECT_EQ(list.IndexOfTag("x-1"), 8);
}

// Appending a second ABC and a second A1C leaves IndexOfTag on the earlier rows.
TEST(ELSFormSpecListTest, DuplicateAddedLaterDoesNotHideTheFirst) {
    SampleSpecList list;
    ASSERT_EQ(list.IndexOfTag("ABC"), 4);
    list.NewSpec()->DefineSpec("ABC", "", "Text", "", "later ABC", "", "", "", "");
    list.NewSpec()->DefineSpec("A1C", "", "Text", "", "later A1C", "", "", "", "");
    EXPECT_EQ(list.IndexOfTag("ABC"), 4);
    EXPECT_EQ(list.IndexOfTag("A1C"), 2);
}

// NewSpec appends a blank row and returns it, so SpecAt(count-1) is the same pointer.
TEST(ELSFormSpecListTest, NewSpecAppendsAnEmptyEntry) {
    SampleSpecList list;
    TELSFormSpecDetail* entry = list.NewSpec();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(list.SpecCount(), 8);
    EXPECT_EQ(list.SpecAt(7), entry);
    EXPECT_EQ(entry->Tag, "");
    EXPECT_FALSE(entry->Mandatory);
    EXPECT_EQ(entry->Length, 0);
    EXPECT_THAT(entry->VEdits, IsEmpty());
}

// After ClearSpecs nothing is found and SpecAt(0) throws. A row added afterwards starts again at
// index 0, and Populate restores the seven rows with ABC at 4.
TEST(ELSFormSpecListTest, ClearSpecsEmptiesTheListAndItCanBeRefilled) {
    SampleSpecList list;
    list.ClearSpecs();
    EXPECT_EQ(list.SpecCount(), 0);
    EXPECT_EQ(list.IndexOfTag("AWR"), -1);
    EXPECT_EQ(list.IndexOfTag("ab"), -1);
    EXPECT_EQ(list.FindSpec("AWR"), nullptr);
    EXPECT_THROW(list.SpecAt(0), EListError);

    list.NewSpec()->DefineSpec("ABC", "", "Text", "", "again", "", "", "", "");
    EXPECT_EQ(list.SpecCount(), 1);
    EXPECT_EQ(list.IndexOfTag("ABC"), 0);
    EXPECT_EQ(list.IndexOfTag("AWR"), -1);

    list.Populate();
    EXPECT_EQ(list.SpecCount(), 7);
    EXPECT_EQ(list.IndexOfTag("ABC"), 4);
}

} // namespace
