/*
 * Checks that TCUFormSpecList holds the CU form's 46-row spec table exactly as CUTable lists it,
 * in order and with each tag once. It also checks that the derived columns Mandatory, Occurs,
 * VEdits and Notes hold the expected sets. tagsWhere collects, in list order, the tags of rows
 * that match a predicate, so a single ElementsAre can check a whole column. The last two tests
 * show that adding rows to one list or clearing it does not reach other lists or lists built
 * later, and that Populate refills a cleared list.
 */
#include "engine/tables/CUFormSpecList.h"
#include "base/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The ATO's CU form table, row by row: tag, data type, maximum length (0 when not given), paper
// form label and description (trailing blanks are part of it).
struct ExpectedRow {
    // Each tag appears once in the table, and the row loop checks this through IndexOfTag.
    const char* Tag;
    TELSDataType DataType;
    // Compared with the list's Length, so BFY's empty length column must read as 0 there.
    int Length;
    // Empty for rows with no label; several rows can share one label, as the "2" rows do.
    const char* FormLabel;
    const char* Description;
};

// Row i must match SpecAt(i), so reordering or adding rows in the list means changing this table
// in step.
const ExpectedRow CUTable[] = {
    {"AWR", edtText, 2, "", "Form type"},
    {"ABB", edtInteger, 4, "", "Year of return"},
    {"AAE", edtInteger, 8, "", "Tax agent number"},
    {"BFI", edtQuestion, 1, "A", "Adding a client for Income Tax purposes?"},
    {"BFJ", edtQuestion, 1, "B", "Delete a client for Income Tax purposes?"},
    {"BFG", edtQuestion, 1, "C", "Change of name for Income Tax purposes?"},
    {"BFH", edtQuestion, 1, "D", "Change of address for Income Tax purposes?"},
    {"FPE", edtQuestion, 1, "E", "Are you adding a client for Activity Statement purposes?"},
    {"FPH", edtQuestion, 1, "F", "Are you deleting a client for Activity Statement purposes?"},
    {"FPI", edtQuestion, 1, "G",
     "Are you modifying an existing clients details for Activity Statement purposes?"},
    {"FPC", edtQuestion, 1, "H", "Request to receive Activity Statement for this client via ELS?"},
    {"FPD", edtQuestion, 1, "I",
     "Request to cease receiving Activity Statement for this client via ELS?"},
    {"BFM", edtQuestion, 1, "J", "Taxpayer deceased?"},
    {"BFL", edtQuestion, 1, "K", "Further returns not necessary?"},
    {"BFK", edtQuestion, 1, "L", "Return not necessary?"},
    {"IJB", edtInteger, 4, "M", "FRNN/RNN Year"},
    {"BFY", edtText, 0, "N", "Reasons"},
    {"BFF", edtQuestion, 1, "1", "Is the client an individual?"},
    {"ABD", edtText, 1, "2", "Sex code"},
    {"ABE", edtRestrictedNameText, 15, "2", "Title"},
    {"ABF", edtRestrictedNameText, 30, "2", "Family name"},
    {"BAW", edtRestrictedNameText, 3, "2", "Suffix"},
    {"ABG", edtRestrictedNameText, 15, "2", "First name"},
    {"BBB", edtRestrictedNameText, 30, "2", "Other given names "},
    {"ABQ", edtDate8, 8, "2", "Date of birth"},
    {"AAU", edtNameText, 38, "2", "Name"},
    {"EBN", edtInteger, 11, "2", "Australian Business Number"},
    {"ECY", edtInteger, 3, "2", "Australian Business Number - Division Part"},
    {"AAD", edtInteger, 9, "2", "Tax file number "},
    {"ATZ", edtInteger, 2, "2", "Trailing numeric"},
    {"ABH", edtAddressText, 38, "3", "Current postal address - Street name and number"},
    {"AME", edtAddressText, 27, "3", "Current postal address - Suburb/Town"},
    {"AMF", edtAddressText, 3, "3", "Current postal address - State"},
    {"APE", edtInteger, 4, "3", "Current postal address - Postcode"},
    {"AMG", edtAddressText, 20, "3", "Current postal address - Country"},
    {"IJC", edtAddressText, 38, "4", "Postal address for service of notice - Street address"},
    {"IJD", edtAddressText, 27, "4", "Postal address for service of notice - Suburb/town"},
    {"IJE", edtAddressText, 3, "4", "Postal address for service of notice - State"},
    {"IJF", edtInteger, 4, "4", "Postal address for service of notice - Postcode"},
    {"IJG", edtAddressText, 20, "4", "Postal address for service of notice - Country"},
    {"ABT", edtRestrictedNameText, 30, "5", "Taxpayer previous family name"},
    {"APP", edtNameText, 38, "5", "Previous name"},
    {"BLI", edtInteger, 4, "", "Agent's telephone area code"},
    {"BLJ", edtInteger, 15, "", "Agent's telephone number"},
    {"ACR", edtRestrictedNameText, 25, "", "Agent contact name"},
    {"AWB", edtText, 10, "", "Client's reference"},
};

// Takes a plain function pointer, so only captureless lambdas convert to it. The tags come back in
// list order, which the ElementsAre checks rely on.
std::vector<std::string> tagsWhere(const TELSFormSpecList& list,
                                   bool (*predicate)(const TELSFormSpecDetail&)) {
    std::vector<std::string> tags;
    for (int i = 0; i < list.SpecCount(); ++i)
        if (predicate(*list.SpecAt(i)))
            tags.push_back(list.SpecAt(i)->Tag);
    return tags;
}

// Index 46 is one past the last row and must throw EListError.
TEST(CUFormSpecListTest, Has46EntriesFromAWRToAWB) {
    TCUFormSpecList list;
    ASSERT_EQ(list.SpecCount(), 46);
    EXPECT_EQ(list.SpecAt(0)->Tag, "AWR");
    EXPECT_EQ(list.SpecAt(45)->Tag, "AWB");
    EXPECT_THROW(list.SpecAt(46), EListError);
}

TEST(CUFormSpecListTest, EveryRowMatchesTheATOTableInOrder) {
    TCUFormSpecList list;
    // This ASSERT stops the loop from reading past the end of CUTable if the list ever holds more
    // rows than the table.
    ASSERT_EQ(list.SpecCount(), static_cast<int>(std::size(CUTable)));
    for (int i = 0; i < list.SpecCount(); ++i) {
        const ExpectedRow& row = CUTable[i];
        const TELSFormSpecDetail& entry = *list.SpecAt(i);
        // Labels each failure with the row's tag, since a bare loop index is hard to trace back to
        // a row.
        SCOPED_TRACE(row.Tag);
        EXPECT_EQ(entry.Tag, row.Tag);
        EXPECT_EQ(entry.DataType, row.DataType);
        EXPECT_EQ(entry.Length, row.Length);
        EXPECT_EQ(entry.FormLabel, row.FormLabel);
        EXPECT_EQ(entry.Description, row.Description);
        EXPECT_EQ(list.IndexOfTag(row.Tag), i); // no tag occurs twice
    }
}

// Mandatory is set only on these seven rows, listed in table order.
TEST(CUFormSpecListTest, MandatoryTagsAreExactlyTheSeven) {
    TCUFormSpecList list;
    EXPECT_THAT(tagsWhere(list, [](const TELSFormSpecDetail& s) { return s.Mandatory; }),
                ElementsAre("AWR", "ABB", "AAE", "BFF", "BLI", "BLJ", "ACR"));
}

TEST(CUFormSpecListTest, OnlyTwoLineNameAndStreetTagsOccurTwice) {
    TCUFormSpecList list;
    // Only these four rows have an Occurs column of 2.
    EXPECT_THAT(tagsWhere(list, [](const TELSFormSpecDetail& s) { return s.Occurs == 2; }),
                ElementsAre("AAU", "ABH", "IJC", "APP"));
    // Every other entry leaves Occurs empty, which reads as 0.
    EXPECT_THAT(
        tagsWhere(list, [](const TELSFormSpecDetail& s) { return s.Occurs != 0 && s.Occurs != 2; }),
        IsEmpty());
}

// Selects rows whose VEdits contain V35 at any position. The expected order is list order.
TEST(CUFormSpecListTest, CodeTableCheckAppliesToTheSevenCodedTags) {
    TCUFormSpecList list;
    EXPECT_THAT(tagsWhere(list,
                          [](const TELSFormSpecDetail& s) {
                              return std::find(s.VEdits.begin(), s.VEdits.end(), "V35") !=
                                     s.VEdits.end();
                          }),
                ElementsAre("IJB", "ABD", "ATZ", "AMF", "APE", "IJE", "IJF"));
}

// A std::set sorts its strings byte by byte and drops repeats. That puts N265 before N58 ('2' <
// '5') and N58 before N8 ('5' < '8').
TEST(CUFormSpecListTest, NoteCodesInUseAreExactlyTheTwelve) {
    TCUFormSpecList list;
    std::set<std::string> notes;
    for (int i = 0; i < list.SpecCount(); ++i)
        notes.insert(list.SpecAt(i)->Notes.begin(), list.SpecAt(i)->Notes.end());
    EXPECT_THAT(notes, ElementsAre("M501", "M502", "M503", "M505", "M506", "M517", "N128", "N239",
                                   "N241", "N265", "N58", "N8"));
}

// BFY is the row with no length given, so its Length reads as 0.
TEST(CUFormSpecListTest, ReasonsHaveNoLengthAndAreText) {
    TCUFormSpecList list;
    const TELSFormSpecDetail* entry = list.FindSpec("BFY");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Length, 0);
    EXPECT_EQ(entry->DataType, edtText);
    EXPECT_FALSE(entry->Mandatory);
    EXPECT_THAT(entry->VEdits, ElementsAre("V1928A", "V1928B"));
}

// Mandatory comes from the flag column, and an empty Notes column must give an empty vector.
TEST(CUFormSpecListTest, YearOfReturnEntry) {
    TCUFormSpecList list;
    const TELSFormSpecDetail* entry = list.FindSpec("ABB");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DataType, edtInteger);
    EXPECT_EQ(entry->Length, 4);
    EXPECT_TRUE(entry->Mandatory);
    EXPECT_THAT(entry->VEdits, ElementsAre("V77", "V133", "V145"));
    EXPECT_THAT(entry->Notes, IsEmpty());
}

// VEdits keep the order in which they appear in the row's text.
TEST(CUFormSpecListTest, FirstNameEntry) {
    TCUFormSpecList list;
    const TELSFormSpecDetail* entry = list.FindSpec("ABG");
    ASSERT_NE(entry, nullptr);
    EXPECT_THAT(entry->Notes, ElementsAre("M501", "M505"));
    EXPECT_THAT(entry->VEdits,
                ElementsAre("V137A", "V138B", "V138C", "V139", "V140", "V141", "V301D", "V1217"));
}

// BLI, BLJ and AWB have empty VEdits and Notes columns, and these must split into empty vectors
// rather than one empty string.
TEST(CUFormSpecListTest, EntriesWithoutVEditsOrNotes) {
    TCUFormSpecList list;
    for (const char* tag : {"BLI", "BLJ", "AWB"}) {
        const TELSFormSpecDetail* entry = list.FindSpec(tag);
        ASSERT_NE(entry, nullptr) << tag;
        EXPECT_THAT(entry->VEdits, IsEmpty()) << tag;
        EXPECT_THAT(entry->Notes, IsEmpty()) << tag;
    }
    const TELSFormSpecDetail* name = list.FindSpec("AAU");
    ASSERT_NE(name, nullptr);
    EXPECT_THAT(name->Notes, ElementsAre("M501", "M502", "M503", "M506"));
}

// Tags are compared byte for byte, so lowercase forms and unknown tags give -1 or null.
TEST(CUFormSpecListTest, LookupIsCaseSensitive) {
    TCUFormSpecList list;
    EXPECT_EQ(list.IndexOfTag("abg"), -1);
    EXPECT_EQ(list.FindSpec("awr"), nullptr);
    EXPECT_EQ(list.FindSpec("XYZ"), nullptr);
}

// The table is built once and shared between lists; a change to one list must stay in it.
TEST(CUFormSpecListTest, AddingToOneListLeavesTheOthersAlone) {
    TCUFormSpecList changed;
    TCUFormSpecList other;

    changed.NewSpec()->DefineSpec("ZZZ", "Y", "Text", "", "Added", "", "5", "V1", "");
    // New rows are appended after the 46 table rows, so ZZZ lands at index 46. The second ABB and
    // AAA then bring the count to 49.
    ASSERT_EQ(changed.IndexOfTag("ZZZ"), 46);
    changed.NewSpec()->DefineSpec("ABB", "", "Text", "", "Second ABB", "", "1", "", "");
    changed.NewSpec()->DefineSpec("AAA", "", "Text", "", "Added later", "", "1", "", "");
    ASSERT_EQ(changed.SpecCount(), 49);
    EXPECT_EQ(changed.IndexOfTag("ABB"), 1); // the original entry still wins
    EXPECT_EQ(changed.IndexOfTag("AAA"), 48);
    ASSERT_NE(changed.FindSpec("ABG"), nullptr);
    // The original rows keep their contents after the additions.
    EXPECT_THAT(changed.FindSpec("ABG")->Notes, ElementsAre("M501", "M505"));

    // other was built before the changes and must still show only the original 46 rows.
    EXPECT_EQ(other.SpecCount(), 46);
    EXPECT_EQ(other.FindSpec("ZZZ"), nullptr);
    EXPECT_EQ(other.SpecAt(45)->Tag, "AWB");

    // A list built after the changes must also start from the original table.
    TCUFormSpecList later;
    EXPECT_EQ(later.SpecCount(), 46);
    EXPECT_EQ(later.FindSpec("ZZZ"), nullptr);
    ASSERT_NE(later.FindSpec("ABB"), nullptr);
    EXPECT_EQ(later.FindSpec("ABB")->Description, "Year of return");
}

TEST(CUFormSpecListTest, ClearingOneListLeavesTheOthersAlone) {
    TCUFormSpecList cleared;
    TCUFormSpecList other;

    // Clearing empties only this list; other and a list built afterwards still show 46 rows.
    cleared.ClearSpecs();
    EXPECT_EQ(cleared.SpecCount(), 0);
    EXPECT_EQ(cleared.FindSpec("AWR"), nullptr);
    EXPECT_EQ(other.SpecCount(), 46);
    EXPECT_EQ(other.IndexOfTag("AWR"), 0);

    TCUFormSpecList later;
    EXPECT_EQ(later.SpecCount(), 46);
    EXPECT_EQ(later.IndexOfTag("AWB"), 45);

    // Populate rebuilds the 46 rows in the cleared list, which puts AWB back at index 45.
    cleared.Populate();
    EXPECT_EQ(cleared.SpecCount(), 46);
    EXPECT_EQ(cleared.IndexOfTag("AWB"), 45);
}

} // namespace
