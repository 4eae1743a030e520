/*
 * Checks TCU2004FormFileObject: the 50-character identification written at the head of each saved
 * file, and field access by number or CUField name. It also checks the TestReturn flag kept in
 * step with its field, and the title and suffix code tables. PrepareDerivedFields fills derived
 * fields from their sources. BuildTagList turns the fields into TagLines, each "^" plus a tag and
 * value, ending with "^ZZZ", and the stale-field test shows it overwrites derived fields too.
 * Tests set fields, build, then compare TagLines by position or content.
 */
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUCodeTables.h"
#include "engine/store/CUFields.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Only the exact text "0" in ClientType makes a form an individual, as a later test shows.
void makeIndividual(TCU2004FormFileObject& form) {
    form.SetField(CUField::ClientType, "0");
}

TEST(CU2004FormFileObject, FilesBeginWithTheFiftyCharacterIdentification) {
    TempDir dir;
    TCU2004FormFileObject form;
    EXPECT_EQ(form.Identification.size(), 50u);
    form.FileName = dir.path("c.FRM");
    form.SetField(3, "12345678");
    ASSERT_TRUE(form.SaveToFile());
    const std::string bytes = TempDir::readBytes(form.FileName);
    // The first 50 bytes of the saved file are the Identification exactly.
    EXPECT_EQ(bytes.substr(0, 50), form.Identification);

    TCU2004FormFileObject loaded;
    loaded.FileName = form.FileName;
    ASSERT_TRUE(loaded.LoadFromFile());
    // HeaderRead holds the 50 bytes the load found at the file's head.
    EXPECT_EQ(loaded.HeaderRead, loaded.Identification);
    EXPECT_EQ(loaded.GetField(3), "12345678");
}

TEST(CU2004FormFileObject, AFileWithAnotherIdentificationStillLoads) {
    TempDir dir;
    const std::string file = dir.path("c.FRM");
    // A header of 50 '#' characters, then two bytes, then "ok". The load accepts the unknown
    // header and gives back "ok" as field 0.
    TempDir::writeBytes(file, std::string(50, '#') + std::string("\x02\x00", 2) + "ok");
    TCU2004FormFileObject form;
    form.FileName = file;
    ASSERT_TRUE(form.LoadFromFile());
    EXPECT_NE(form.HeaderRead, form.Identification);
    EXPECT_EQ(form.GetField(0), "ok");
}

TEST(CU2004FormFileObject, TestReturnFollowsField59) {
    TCU2004FormFileObject form;
    EXPECT_FALSE(form.GetTestReturn());
    form.SetTestReturn(true);
    // SetTestReturn writes "Y" into the field and also sets the TestReturn member.
    EXPECT_EQ(form.GetField(CUField::TestReturn), "Y");
    EXPECT_TRUE(form.TestReturn);
    // Setting the field directly updates the member as well, so the two cannot drift apart.
    form.SetField(CUField::TestReturn, "N"); // as the host would
    EXPECT_FALSE(form.GetTestReturn());
    EXPECT_FALSE(form.TestReturn);
    // Lowercase "y" reads as false: only the exact "Y" counts.
    form.SetField(CUField::TestReturn, "y");
    EXPECT_FALSE(form.GetTestReturn());
    form.SetTestReturn(false);
    EXPECT_EQ(form.GetField(CUField::TestReturn), "N");
}

TEST(CUCodeTables, LookupIsExactAndFirstMatch) {
    ASSERT_EQ(TitleTable.size(), 117u);
    ASSERT_EQ(SuffixTable.size(), 13u);
    EXPECT_EQ(TitleTable.front().Name, "Abbot");
    EXPECT_EQ(TitleTable.back().Code, "WG CDR");
    EXPECT_EQ(SuffixTable.back().Name, "The Third");

    struct Case {
        const char* name;
        const char* title;
        const char* suffix;
    };
    // Lookups are exact and case- and space-sensitive, so "mr" and "Mr " find nothing. Each name
    // is tried in both tables, so a title yields no suffix code and a suffix yields no title code.
    const Case cases[] = {
        {"Mr", "MR", ""},
        {"mr", "", ""},
        {"Mr ", "", ""},
        {"", "", ""},
        {"Right Reverend Bishop", "RT REV BISHOP", ""},
        {"Warrant Officer Class 1", "WO1", ""},
        {"Second Lieutenant", "2LT", ""},
        {"Junior", "", "JNR"},
        {"The Fourth", "", "IV"},
        {"Queens Council", "", "QC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookupTitleCode(c.name), c.title) << c.name;
        EXPECT_EQ(LookupSuffixCode(c.name), c.suffix) << c.name;
    }
}

TEST(CU2004FormFileObject, DerivedFieldsAreRecomputedFromTheirSources) {
    TCU2004FormFileObject form;
    form.SetField(CUField::ClientType, "0");
    // Each CRLF pair becomes one space, while a lone "\n" or "\r" stays, giving "first second
    // third\nlone\r".
    form.SetField(CUField::Reasons, "first\r\nsecond\r\nthird\nlone\r");
    form.SetField(CUField::Title, "Doctor");
    form.SetField(CUField::Suffix, "Senior");
    form.SetField(CUField::DateOfBirth, "07/11/1958");
    form.SetField(CUField::TFN, "123 456 782");
    // Spaces are removed, so " 1 " gives "1".
    form.SetField(CUField::TrailingNumeric, " 1 ");
    form.SetField(CUField::ABN, "53 004 085 616");
    form.SetField(CUField::ABNBranch, "0 01");
    form.SetField(CUField::Sex, "Female");
    form.PrepareDerivedFields();

    EXPECT_EQ(form.GetField(CUField::IsIndividual), "Y");
    EXPECT_EQ(form.GetField(CUField::ReasonsOneLine), "first second third\nlone\r");
    EXPECT_EQ(form.GetField(CUField::TitleCode), "DR");
    EXPECT_EQ(form.GetField(CUField::SuffixCode), "SNR");
    EXPECT_EQ(form.GetField(CUField::DateOfBirthDigits), "07111958");
    EXPECT_EQ(form.GetField(CUField::TFNDigits), "123456782");
    EXPECT_EQ(form.GetField(CUField::TrailingNumericDigits), "1");
    EXPECT_EQ(form.GetField(CUField::ABNDigits), "53004085616");
    EXPECT_EQ(form.GetField(CUField::ABNBranchDigits), "001");
    EXPECT_EQ(form.GetField(CUField::SexCode), "F");
}

TEST(CU2004FormFileObject, DatesLoseTheirSeparatorPositionsWhateverTheyHold) {
    // The digits drop the characters at positions 2 and 5, whatever they are. "1/2/1960" loses its
    // "2" and "9" and becomes "1//160", while "01-02-2003" loses both dashes.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"1", "1"},
        {"12", "12"},
        {"12/", "12"},
        {"1/2/1960", "1//160"},
        {"01/02", "0102"},
        {"01/02/", "0102"},
        {"01-02-2003", "01022003"},
    };
    for (auto [date, digits] : cases) {
        TCU2004FormFileObject form;
        form.SetField(CUField::DateOfBirth, date);
        form.PrepareDerivedFields();
        EXPECT_EQ(form.GetField(CUField::DateOfBirthDigits), digits) << date;
    }
}

TEST(CU2004FormFileObject, StaleDerivedFieldsAreOverwritten) {
    TCU2004FormFileObject form;
    // Derived fields filled with "stale" before building. Field 4 comes back "N" because
    // ClientType is empty, and the rest come back empty because their sources are empty.
    for (int field : {4, 6, 11, 13, 15, 17, 19, 23, 25, 34})
        form.SetField(field, "stale");
    form.BuildTagList();
    EXPECT_EQ(form.GetField(CUField::IsIndividual), "N");
    for (int field : {6, 11, 13, 15, 17, 19, 23, 25, 34})
        EXPECT_EQ(form.GetField(field), "") << "field " << field;
}

TEST(CU2004FormFileObject, AnEmptyIndividualFormGivesNineLines) {
    TCU2004FormFileObject form;
    makeIndividual(form);
    form.BuildTagList();
    // Nine lines even when every field is empty, so these tags are emitted with or without a
    // value.
    EXPECT_THAT(form.TagLines, ElementsAre("^AWRCU", "^ABB2004", "^AAE", "^BFFY", "^BLI", "^BLJ",
                                           "^ACR", "^AWB", "^ZZZ"));
}

TEST(CU2004FormFileObject, OnlyTheExactTextZeroMakesAnIndividual) {
    // The letter "O", a leading blank and "00" all fail the exact "0" test, so each form stays a
    // non-individual.
    for (const char* type : {"", "00", " 0", "1", "O"}) {
        TCU2004FormFileObject form;
        form.SetField(CUField::ClientType, type);
        form.SetField(CUField::FamilyName, "Citizen");
        form.BuildTagList();
        EXPECT_EQ(form.TagLines[3], "^BFFN") << '"' << type << '"';
        // FamilyName is set but not sent for a non-individual, so the count stays nine.
        EXPECT_EQ(form.TagLines.size(), 9u) << "no individual lines for \"" << type << '"';
    }
}

TEST(CU2004FormFileObject, ReturnsNotNecessaryBringTheYearAndReasonLines) {
    TCU2004FormFileObject form;
    makeIndividual(form);
    form.SetField(CUField::ChangeOfAddress, "Y");
    form.SetField(CUField::FurtherReturnsNotNecessary, "Y");
    form.BuildTagList();
    // With FurtherReturnsNotNecessary "Y", the year and reason tags go out even though both are
    // empty.
    EXPECT_THAT(form.TagLines,
                ElementsAre("^AWRCU", "^ABB2004", "^AAE", "^BFHY", "^BFLY", "^IJB", "^BFY", "^BFFY",
                            "^BLI", "^BLJ", "^ACR", "^AWB", "^ZZZ"));

    form.SetField(CUField::FurtherReturnsNotNecessary, "N");
    form.SetField(CUField::YearNotRequired, "2004");
    form.SetField(CUField::Reasons, "Below threshold");
    form.BuildTagList();
    // Neither of the two return-not-necessary flags is "Y", so the given year is not sent.
    EXPECT_EQ(std::count(form.TagLines.begin(), form.TagLines.end(), "^IJB2004"), 0)
        << "neither 31 nor 32 is checked";

    form.SetField(CUField::ReturnNotNecessary, "Y");
    form.BuildTagList();
    // With field 31 set to "Y", its tag, the year and the reasons sit at positions 4 to 6.
    EXPECT_THAT(std::vector<std::string>(form.TagLines.begin() + 4, form.TagLines.begin() + 7),
                ElementsAre("^BFKY", "^IJB2004", "^BFYBelow threshold"));
}

TEST(CU2004FormFileObject, FlagsGoOutOnlyWhenExactlyY) {
    TCU2004FormFileObject form;
    makeIndividual(form);
    // "y", "Yes" and "N" are all not exactly "Y", so no flag lines are added to the nine.
    form.SetField(CUField::AddClientIncomeTax, "y");
    form.SetField(CUField::DeleteClientIncomeTax, "Yes");
    form.SetField(CUField::TaxpayerDeceased, "N");
    form.BuildTagList();
    EXPECT_EQ(form.TagLines.size(), 9u);
}

TEST(CU2004FormFileObject, NonIndividualNamesUseOneOrTwoAAULines) {
    TCU2004FormFileObject form;
    form.SetField(CUField::NonIndividualName1, "Acme Holdings");
    form.SetField(CUField::NonIndividualName2, "Pty Ltd");
    form.SetField(CUField::FamilyName, "ignored for a company");
    form.BuildTagList();
    // The two name lines follow the "^BFFN" flag, and FamilyName is not sent for a company.
    EXPECT_THAT(std::vector<std::string>(form.TagLines.begin() + 3, form.TagLines.begin() + 6),
                ElementsAre("^BFFN", "^AAUAcme Holdings", "^AAUPty Ltd"));

    form.SetField(CUField::NonIndividualName1, "");
    form.BuildTagList();
    // An empty first name line is skipped, so the second moves up and "^BLI" follows at once.
    EXPECT_EQ(form.TagLines[4], "^AAUPty Ltd");
    EXPECT_EQ(form.TagLines[5], "^BLI");
}

TEST(CU2004FormFileObject, PreviousNamesFollowTheClientKind) {
    TCU2004FormFileObject person;
    makeIndividual(person);
    person.SetField(CUField::PreviousName1, "Smith");
    person.SetField(CUField::PreviousName2, "never sent for a person");
    person.BuildTagList();
    EXPECT_THAT(person.TagLines, ::testing::Contains("^ABTSmith"));
    // For a person, the first previous name goes out as "^ABT" and the second is never sent, so no
    // "^APP" line appears.
    EXPECT_THAT(person.TagLines,
                ::testing::Not(::testing::Contains(::testing::StartsWith("^APP"))));

    TCU2004FormFileObject company;
    company.SetField(CUField::PreviousName1, "Old Name");
    company.SetField(CUField::PreviousName2, "Pty Ltd");
    company.BuildTagList();
    // For a company the two "^APP" lines sit just before the closing five lines, "^BLI" to "^ZZZ".
    EXPECT_THAT(std::vector<std::string>(company.TagLines.end() - 7, company.TagLines.end() - 5),
                ElementsAre("^APPOld Name", "^APPPty Ltd"));
}

TEST(CU2004FormFileObject, AFullIndividualFormFollowsTheELSOrder) {
    TCU2004FormFileObject form;
    makeIndividual(form);
    // Fields 20 and 21 are set last and appear nowhere in the expected lines.
    const std::pair<int, const char*> values[] = {{3, "12345678"},
                                                  {5, "Mr"},
                                                  {7, "Citizen"},
                                                  {8, "John"},
                                                  {9, "Paul George"},
                                                  {10, "Junior"},
                                                  {12, "123 456 782"},
                                                  {14, "01"},
                                                  {16, "07/11/1958"},
                                                  {18, "M"},
                                                  {22, "53 004 085 616"},
                                                  {24, "001"},
                                                  {26, "Y"},
                                                  {27, "Y"},
                                                  {28, "Y"},
                                                  {29, "Y"},
                                                  {30, "Y"},
                                                  {31, "Y"},
                                                  {33, "Moved\r\noverseas"},
                                                  {35, "Y"},
                                                  {36, "Y"},
                                                  {37, "Y"},
                                                  {38, "Y"},
                                                  {39, "Y"},
                                                  {40, "2004"},
                                                  {41, "1 Long St"},
                                                  {42, "Unit 2"},
                                                  {43, "SYDNEY"},
                                                  {44, "NSW"},
                                                  {45, "2000"},
                                                  {46, "AUSTRALIA"},
                                                  {47, "PO Box 1"},
                                                  {48, "Level 3"},
                                                  {49, "MELBOURNE"},
                                                  {50, "VIC"},
                                                  {51, "3000"},
                                                  {52, "AUSTRALIA"},
                                                  {53, "C-0042"},
                                                  {54, "Smith"},
                                                  {56, "0 2"},
                                                  {57, "9876 5432"},
                                                  {58, "Agent Name"},
                                                  {59, "Y"},
                                                  {20, "not sent"},
                                                  {21, "not sent"}};
    for (auto [field, value] : values)
        form.SetField(field, value);
    form.BuildTagList();
    // The reasons' CRLF becomes a space, the date, TFN and phone lose their separators, and the
    // title and suffix become codes. The client reference goes out under "^AWB" just before
    // "^ZZZ".
    const char* expected[] = {
        "^AWRCU",          "^ABB2004",      "^AAE12345678",    "^BFIY",
        "^BFJY",           "^BFGY",         "^BFHY",           "^FPEY",
        "^FPHY",           "^FPIY",         "^FPCY",           "^FPDY",
        "^BFMY",           "^BFLY",         "^IJB2004",        "^BFYMoved overseas",
        "^BFFY",           "^ABDM",         "^ABEMR",          "^ABFCitizen",
        "^BAWJNR",         "^ABGJohn",      "^BBBPaul George", "^ABQ07111958",
        "^EBN53004085616", "^ECY001",       "^AAD123456782",   "^ATZ01",
        "^ABH1 Long St",   "^ABHUnit 2",    "^AMESYDNEY",      "^AMFNSW",
        "^APE2000",        "^AMGAUSTRALIA", "^IJCPO Box 1",    "^IJCLevel 3",
        "^IJDMELBOURNE",   "^IJEVIC",       "^IJF3000",        "^IJGAUSTRALIA",
        "^ABTSmith",       "^BLI02",        "^BLJ98765432",    "^ACRAgent Name",
        "^AWBC-0042",      "^ZZZ"};
    EXPECT_THAT(form.TagLines, ElementsAreArray(expected));
}

TEST(CU2004FormFileObject, ValuesLeaveExactlyAsHeld) {
    TCU2004FormFileObject form;
    // Values go out as held, with no trimming, no case change and no escaping of a "^" or a line
    // break.
    form.SetField(CUField::AgentContactName, "  mixed Case  ");
    form.SetField(CUField::ClientReference, "line\r\nbreak");
    form.SetField(CUField::PostalAddress + CUField::AddressLine1, "a^b");
    form.BuildTagList();
    EXPECT_THAT(form.TagLines, ::testing::Contains("^ACR  mixed Case  "));
    EXPECT_THAT(form.TagLines, ::testing::Contains("^AWBline\r\nbreak"));
    EXPECT_THAT(form.TagLines, ::testing::Contains("^ABHa^b"));
}

TEST(CU2004FormFileObject, AddTagHelpers) {
    std::vector<std::string> lines;
    // AddTagIfValue emits a value of one blank, since only an empty one is skipped. AddTagIfYes
    // emits only for exactly "Y", with the value "Y".
    TCU2004FormFileObject::AddTagIfValue("ABF", "", lines);
    TCU2004FormFileObject::AddTagIfValue("ABF", " ", lines);
    TCU2004FormFileObject::AddTagIfYes("BFI", "N", lines);
    TCU2004FormFileObject::AddTagIfYes("BFI", "Y", lines);
    EXPECT_THAT(lines, ElementsAre("^ABF ", "^BFIY"));
}

} // namespace
