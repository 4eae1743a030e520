/*
 * Tests TValidationControl and its CU2004 subclass directly. Tag lines are assigned, Validate
 * runs, and Errors holds each report as a "code - message" line. A fixture builds the lines from a
 * sample form or takes raw lines, and the tests check mandatory tags, V-edit and note messages,
 * stop mode, V7 format lines and two-line tags. Further tests check parser exceptions,
 * notification order, tag lookups and group tables. A small custom spec table and subclass
 * exercise codes the CU table never produces.
 */
#include "base/Exceptions.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/validation/CU2004ValidationControl.h"
#include "tests/support/SampleForms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The fixture keeps one form and one validation object for the whole test, so a second validate
// call reuses the object left by the first.
class CUValidationTest : public ::testing::Test {
protected:
    TCU2004FormFileObject form;
    TCU2004Validation validation;

    // BuildTagList must run before TagLines is read. TestReturn and StopAtFirstError are set
    // before the lines are assigned and Validate runs.
    bool validate(bool stopAtFirst = false) {
        form.BuildTagList();
        validation.TestReturn = form.GetTestReturn();
        validation.StopAtFirstError = stopAtFirst;
        validation.AssignTagLines(form.TagLines);
        return validation.Validate();
    }
    // Raw lines bypass the form, and TestReturn keeps whatever value the object already had.
    bool validateLines(const std::vector<std::string>& lines, bool stopAtFirst = false) {
        validation.StopAtFirstError = stopAtFirst;
        validation.AssignTagLines(lines);
        return validation.Validate();
    }
    // Counts exact line matches, so a stray suffix such as "\r" makes a line not count.
    long count(const std::string& line) const {
        return std::count(validation.Errors.begin(), validation.Errors.end(), line);
    }
};

TEST_F(CUValidationTest, AValidIndividualFormPassesWithoutALine) {
    FillValidIndividual(form);
    EXPECT_TRUE(validate()) << ::testing::PrintToString(validation.Errors);
    EXPECT_THAT(validation.Errors, IsEmpty());
    // Stop mode has nothing to stop on, so it passes too.
    EXPECT_TRUE(validate(true));
}

// Each case changes one field of a valid form, and the whole Errors list is compared, so any extra
// line fails the case.
TEST_F(CUValidationTest, EachFaultGivesExactlyItsLines) {
    struct Case {
        int field;
        const char* value;
        std::vector<std::string> lines;
    };
    const std::string state = "(Current postal address - State)";
    // The padded lower-case country gives V210E for state, postcode and country, plus V210K. The
    // sex code X gives V35 plus two V41B lines.
    const Case cases[] = {
        {CUField::PostalAddress + CUField::AddressPostcode,
         "800",
         {"V35 - V35 - Invalid code provided (Current postal address - Postcode)"}},
        {CUField::TFN, "123 456 783", {"V20 - V20 - Invalid TFN"}},
        {CUField::TaxAgentNumber,
         "00013000",
         {"V1211 - V1211 - Production returns cannot have test tax agent numbers"}},
        {CUField::TaxAgentNumber, "72234562", {"V21 - V21 - Invalid tax agent number"}},
        {CUField::PostalAddress + CUField::AddressCountry,
         " australia ",
         {"V210E - V210E - State, postcode, or country requires checking " + state,
          "V210E - V210E - State, postcode, or country requires checking (Current postal "
          "address - Postcode)",
          "V210E - V210E - State, postcode, or country requires checking (Current postal "
          "address - Country)",
          "V210K - V210K - Country cannot be Australia (Current postal address - Country)"}},
        {CUField::Sex,
         "X",
         {"V35 - V35 - Invalid code provided (Sex code)",
          "V41B - V41B - Title does not match sex code\r",
          "V41B - V41B - Title does not match sex code\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + "=" + c.value);
        // Each case uses a fresh form but the same validation object, so Validate must replace
        // Errors rather than append to it.
        TCU2004FormFileObject faulty;
        FillValidIndividual(faulty);
        faulty.SetField(c.field, c.value);
        faulty.BuildTagList();
        validation.StopAtFirstError = false;
        validation.AssignTagLines(faulty.TagLines);
        EXPECT_FALSE(validation.Validate());
        EXPECT_EQ(validation.Errors, c.lines);
    }
}

// With only the closing line, the V17 lines come first, in spec-table order and once each. V17
// lines carry their code once, not twice like the V edits.
TEST_F(CUValidationTest, MissingMandatoryTagsComeFirstInTableOrder) {
    EXPECT_FALSE(validateLines({"^ZZZ"}));
    ASSERT_GE(validation.Errors.size(), 7u);
    EXPECT_THAT(std::vector<std::string>(validation.Errors.begin(), validation.Errors.begin() + 7),
                ElementsAre("V17 - Mandatory tag not present (Form type)",
                            "V17 - Mandatory tag not present (Year of return)",
                            "V17 - Mandatory tag not present (Tax agent number)",
                            "V17 - Mandatory tag not present (Is the client an individual?)",
                            "V17 - Mandatory tag not present (Agent's telephone area code)",
                            "V17 - Mandatory tag not present (Agent's telephone number)",
                            "V17 - Mandatory tag not present (Agent contact name)"));
    EXPECT_EQ(count("V17 - Mandatory tag not present (Form type)"), 1);

    // Stop mode ends on the first missing tag, since V17 is a V code.
    EXPECT_FALSE(validateLines({"^ZZZ"}, true));
    EXPECT_THAT(validation.Errors, ElementsAre("V17 - Mandatory tag not present (Form type)"));
}

// A tag line present with an empty value is reported as missing, the same as an absent tag.
TEST_F(CUValidationTest, AMandatoryTagWithAnEmptyValueIsMissing) {
    FillValidIndividual(form);
    form.SetField(CUField::AgentContactName, "");
    EXPECT_FALSE(validate());
    EXPECT_THAT(validation.Errors,
                ElementsAre("V17 - Mandatory tag not present (Agent contact name)"));
}

// With both request flags set to N, V1924A is reported exactly twelve times and nothing else
// appears.
TEST_F(CUValidationTest, NoRequestGivesTwelveIdenticalLines) {
    FillValidIndividual(form);
    form.SetField(CUField::ChangeOfAddress, "N");
    form.SetField(CUField::ModifyClientActivityStatement, "N");
    EXPECT_FALSE(validate());
    EXPECT_EQ(count("V1924A - V1924A - Type of change must be present"), 12);
    EXPECT_EQ(validation.Errors.size(), 12u) << ::testing::PrintToString(validation.Errors);
}

// An M code is recorded in Errors but does not fail the run.
TEST_F(CUValidationTest, ARunWithOnlyNotesPasses) {
    FillValidIndividual(form);
    form.SetField(CUField::FamilyName, "Nguyyyen");
    EXPECT_TRUE(validate());
    EXPECT_THAT(validation.Errors,
                ElementsAre("M501 - M501 - Name field contains repeated alphas (Family name)"));
}

TEST_F(CUValidationTest, StopAtFirstErrorKeepsTheNotesBeforeIt) {
    FillValidIndividual(form);
    form.SetField(CUField::FamilyName, "Nguyyyen"); // M501 on ABF (entry 21)
    form.SetField(CUField::TFN, "123 456 783");     // V20 on AAD (entry 29)
    form.SetField(CUField::OtherNames, "Mai  Thi"); // V138C on BBB (entry 24), after ABF
    // Stop mode ends on V138C, the first V error in table order (entry 24 comes before AAD's entry
    // 29), and the earlier M501 note is kept.
    EXPECT_FALSE(validate(true));
    EXPECT_THAT(validation.Errors,
                ElementsAre("M501 - M501 - Name field contains repeated alphas (Family name)",
                            "V138C - V138C - Other given names  field contains repeated hyphen, "
                            "apostrophe, or space characters"));
    EXPECT_FALSE(validate(false));
    // A full run on the same object also reports the V20 that stop mode never reached.
    EXPECT_EQ(count("V20 - V20 - Invalid TFN"), 1);
}

// Format errors keep the outer code V7 and put the specific check's code inside the message.
TEST_F(CUValidationTest, FormatErrorsAreV7LinesEndingWithACarriageReturn) {
    FillValidIndividual(form);
    // The 32-character name with a dot gives a character error (V15) and no length error.
    form.SetField(CUField::FamilyName, std::string(31, 'A') + ".");
    // The impossible date is reported with its digits, a double space and a trailing "\r".
    form.SetField(CUField::DateOfBirth, "31/02/1972");
    EXPECT_FALSE(validate());
    EXPECT_EQ(count("V7 - V15 - Invalid restricted name text characters (Family name)\r"), 1)
        << "the character is reported, not the length";
    EXPECT_EQ(count("V7 - V11 - Value for data type Date8 is not in the format DDMMCCYY or it is "
                    "not a valid date  (31021972)\r"),
              1);
    EXPECT_EQ(
        std::count_if(validation.Errors.begin(), validation.Errors.end(),
                      [](const std::string& l) { return l.starts_with("V7 - V7 - Maximum"); }),
        0);
}

TEST_F(CUValidationTest, TheSecondLineOfATwoLineTagIsCheckedOnlyWhenAdjacent) {
    const std::string base = "^AWRCU|^ABB2004|^AAE72234561|^BFIY|^BFFN|";
    const std::string tail = "|^BLI02|^BLJ42291000|^ACRSam Taylor|^AWB|^ZZZ";
    // Splits the text on '|' into tag lines, including an empty piece after the last bar if there
    // is one.
    auto lines = [](const std::string& text) {
        std::vector<std::string> result;
        std::size_t start = 0, bar;
        while ((bar = text.find('|', start)) != std::string::npos) {
            result.push_back(text.substr(start, bar - start));
            start = bar + 1;
        }
        result.push_back(text.substr(start));
        return result;
    };
    const std::string p139 =
        "V139 - V139 - Name field must not have space hyphen space combinations";

    // Adjacent AAU lines form one two-line tag, and both get V139.
    validateLines(lines(base + "^AAUAcme - One|^AAUPty - Ltd" + tail));
    EXPECT_EQ(count(p139), 2) << "both adjacent AAU lines are checked";

    // With AAD between them, the second AAU line is treated as a separate occurrence and gets no
    // V-edits.
    validateLines(lines(base + "^AAUAcme - One|^AAD123456782|^AAUPty - Ltd" + tail));
    EXPECT_EQ(count(p139), 1) << "a separated second line gets no V-edits";

    // The '+' in the separated second line still gives the V42 format error.
    validateLines(lines(base + "^AAUAcme One|^AAD123456782|^AAUPty+Ltd" + tail));
    EXPECT_EQ(count("V7 - V42 - Invalid name text characters (Name)\r"), 1)
        << "but the format pass sees every line";
}

TEST_F(CUValidationTest, ParserErrorsLeaveTheRunWithAnEmptyList) {
    bool notified = false;
    // These hooks record whether a run started or finished at all.
    validation.OnBeforeValidate = [&](TValidationControl&) {
        notified = true;
    };
    validation.OnAfterValidate = [&](TValidationControl&) {
        notified = true;
    };
    // A normal run first, so there are lines that the failing run must clear.
    validateLines({"^ZZZ"});
    ASSERT_FALSE(validation.Errors.empty());
    notified = false;
    try {
        // A line without a leading caret makes the whole tag file invalid.
        validateLines({"AWRCU", "^ZZZ"});
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Tag file is invalid");
    }
    EXPECT_THAT(validation.Errors, IsEmpty());
    // A two-letter tag also throws, and neither failing run leaves lines or fires the before or
    // after hooks.
    EXPECT_THROW(validateLines({"^AB", "^ZZZ"}), Exception);
    EXPECT_THAT(validation.Errors, IsEmpty());
    EXPECT_FALSE(notified);
}

TEST_F(CUValidationTest, NotificationsSeeEveryReportInOrder) {
    FillValidIndividual(form);
    // The title of the valid form does not fit a male sex code, so V41B is the only V error.
    form.SetField(CUField::Sex, "M"); // Ms with a male sex code
    std::vector<std::string> events;
    validation.OnBeforeValidate = [&](TValidationControl& v) {
        // The item count excludes the closing ^ZZZ line, so it is one less than the number of tag
        // lines.
        events.push_back("before " + std::to_string(v.TagItems.ItemCount()));
    };
    validation.OnValidationError = [&](const std::string& code, const std::string& message,
                                       const std::string& tag) {
        events.push_back(code + "|" + message + "|" + tag);
    };
    validation.OnAfterValidate = [&](TValidationControl& v) {
        events.push_back(v.Passed ? "after passed" : "after failed");
    };
    EXPECT_FALSE(validate(true));
    // The hook gets the message with its code prefix and trailing "\r", and the tag ABD last. In
    // stop mode the after hook follows the single report.
    EXPECT_THAT(events,
                ElementsAre("before " + std::to_string(form.TagLines.size() - 1),
                            "V41B|V41B - Title does not match sex code\r|ABD", "after failed"));
}

TEST_F(CUValidationTest, AnExceptionInANotificationLeavesTheRun) {
    FillValidIndividual(form);
    form.SetField(CUField::Sex, "M");
    bool after = false;
    // A throwing hook aborts Validate, so the exception reaches the caller and OnAfterValidate
    // never runs.
    validation.OnValidationError = [](const std::string&, const std::string&, const std::string&) {
        throw std::runtime_error("host gave up");
    };
    validation.OnAfterValidate = [&](TValidationControl&) {
        after = true;
    };
    EXPECT_THROW(validate(), std::runtime_error);
    EXPECT_FALSE(after);
}

TEST_F(CUValidationTest, TestLodgmentsNeedTestIdentifiers) {
    FillValidIndividual(form);
    // With the test flag set, the valid form's production agent number and TFN are both refused.
    form.SetTestReturn(true);
    EXPECT_FALSE(validate());
    EXPECT_THAT(validation.Errors,
                ElementsAre("V1211 - Test returns cannot have production tax agent numbers",
                            "V1203 - Test returns cannot have production tax file numbers"));
    form.SetField(CUField::TaxAgentNumber, "00013000");
    // Test identifiers make the same form pass as a test return.
    form.SetField(CUField::TFN, "999 999 507");
    EXPECT_TRUE(validate()) << ::testing::PrintToString(validation.Errors);
}

TEST_F(CUValidationTest, LookupsUpperCaseTheTagAndTakeTheFirstItem) {
    // AAU appears twice, and XYZ has no spec entry.
    validateLines({"^AWRCU", "^AAUfirst", "^AAUsecond", "^XYZother", "^ZZZ"});
    // The tag is upper-cased before lookup, and the first matching item's value is returned.
    EXPECT_EQ(validation.TagValue("aau"), "first");
    EXPECT_EQ(validation.TagValue("xyz"), "other") << "a tag without an entry is found too";
    EXPECT_EQ(validation.TagValue("ZZZ"), "") << "the closing line is no item";
    EXPECT_TRUE(validation.TagInTagLines("zzz"));
    // A substring search, so "AA" matches inside "^AAUfirst".
    EXPECT_TRUE(validation.TagInTagLines("AA")) << "a plain substring search";
    EXPECT_FALSE(validation.TagInTagLines("ABB"));
    // The spec description is returned as stored, including its trailing space.
    EXPECT_EQ(validation.SpecDescription("AAD"), "Tax file number ");
    EXPECT_EQ(validation.SpecDescription("XYZ"), "");
    // Item 3 is the XYZ line, which has no spec entry and so no description.
    EXPECT_EQ(validation.TagItems.ItemAt(3)->Description, "");
}

// Checks the CU tables: an address tag maps to its group and sibling tags, and a name tag maps to
// its name group.
TEST_F(CUValidationTest, GroupsOfTheCUForm) {
    TAddressGroupTags address;
    validation.GetAddressGroup("IJF", address);
    EXPECT_EQ(address.Group, "IJC");
    EXPECT_EQ(address.Country, "IJG");
    validation.GetAddressGroup("AME", address);
    EXPECT_EQ(address.Street, "ABH");
    EXPECT_EQ(address.Postcode, "APE");
    // For a tag outside any address group only Group is cleared, and the struct otherwise keeps
    // what the AME lookup put there.
    validation.GetAddressGroup("AAD", address);
    EXPECT_EQ(address.Group, "");
    EXPECT_EQ(address.Street, "ABH") << "the other tags are left as they were";

    TNameGroupTags names;
    validation.GetNameGroup("BBB", names);
    EXPECT_EQ(names.FamilyName, "ABF");
    EXPECT_EQ(names.FirstName, "ABG");
    // For AAU the name tags come back empty.
    validation.GetNameGroup("AAU", names);
    EXPECT_EQ(names.FirstName, "");
}

// A table of the driver's own, for codes and groups the CU table never produces.
class OddSpecs : public TELSFormSpecList {
public:
    OddSpecs() { Populate(); }
    void Populate() override {
        ClearSpecs();
        // AAA is the only mandatory entry; BBB, CCC and DDD list V-edits and notes that include
        // codes the driver has no rule for.
        NewSpec()->DefineSpec("AAA", "Y", "Text", "", "", "", "", "", "");
        NewSpec()->DefineSpec("BBB", "", "Text", "", "Bee", "", "", "V9999 V210A", "M999 N1 M517");
        NewSpec()->DefineSpec("CCC", "", "Text", "", "Sea", "", "", "V210A V210Z", "");
        NewSpec()->DefineSpec("DDD", "", "Text", "", "Dee", "", "", "V77 XYZ", "");
    }
};

class OddValidation : public TValidationControl {
public:
    OddValidation() { Specs = std::make_unique<OddSpecs>(); }
    // CCC is given an address group of its own; any other tag clears only Group.
    void GetAddressGroup(std::string_view Tag, TAddressGroupTags& Tags) const override {
        if (Tag == "CCC")
            Tags = {"CCC", "CCC", "DDD", "", "", ""};
        else
            Tags.Group = {};
    }
    void GetNameGroup(std::string_view, TNameGroupTags& Tags) const override { Tags = {}; }
    // Adds one note after the per-tag checks, so it is always the last line of a full run.
    void AfterChecks() override { ReportError("M1", "after", ""); }
};

// Unknown V codes and notes become report lines rather than exceptions, in spec order, and the
// closing M1 comes last. V210A on BBB, which has no address group, is named as such.
TEST(ValidationControl, UnknownCodesAreReportedNotThrown) {
    OddValidation validation;
    validation.AssignTagLines({"^BBBx", "^CCC", "^DDDMain St", "^ZZZ"});
    EXPECT_FALSE(validation.Validate());
    EXPECT_THAT(validation.Errors,
                ElementsAre("V17 - Mandatory tag not present (AAA)", "V9999 - Unknown VEdit V9999",
                            "V210A - Unknown address group tag BBB", "M999 - Unknown Note M999",
                            "V210Z - Unknown VEdit V210Z", "XYZ - Unknown VEdit XYZ",
                            "M1 - after"));
}

// CheckAddressEdit can be called after a run. A V210 suffix without a rule is named, and V210F
// builds its message from CCC's description "Sea".
TEST(ValidationControl, AddressEditsOutsideTheRuleSetAreNamed) {
    OddValidation validation;
    validation.AssignTagLines({"^CCC1 Road", "^ZZZ"});
    validation.Validate();
    std::string message;
    validation.CheckAddressEdit("V210Z", "CCC", message);
    EXPECT_EQ(message, "Unknown address edit V210Z");
    message.clear();
    validation.CheckAddressEdit("V210F", "CCC", message);
    EXPECT_EQ(message, "V210F - State, postcode, or country requires checking (Sea)");
}

// No BBB line is given, yet BBB's unknown V9999 is still reported. As a V code it ends the
// stop-mode run before DDD's codes and before the AfterChecks note.
TEST(ValidationControl, AnUnknownVCodeFailsAndStopsTheRun) {
    OddValidation validation;
    validation.StopAtFirstError = true;
    validation.AssignTagLines({"^AAAx", "^DDD", "^ZZZ"});
    EXPECT_FALSE(validation.Validate());
    EXPECT_THAT(validation.Errors, ElementsAre("V9999 - Unknown VEdit V9999"));
}

} // namespace
