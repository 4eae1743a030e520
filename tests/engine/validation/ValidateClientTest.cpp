/*
 * Tests ValidateClient, which validates a CU2004 form and returns Passed, the error lines and
 * structured findings. Two shared helpers support the tests: one builds a form with a note
 * followed by V errors, and the other checks that each error line is rebuilt from its finding. The
 * tests cover report order and stopping at the first V error. They also cover the test-return flag
 * read from field 59 and derived fields being rewritten on each run. Other tests reuse a caller's
 * validation object, check that its OnValidationError hook is restored, and check that parser
 * exceptions reach the caller.
 */
#include "engine/validation/ValidateClient.h"
#include "tests/support/SampleForms.h"

#include "base/Exceptions.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"
#include "engine/validation/CU2004ValidationControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Expected messages shared by several tests; the suburb and country lines carry the same V210A
// code and differ only in which address tag they name.
const std::string RepeatedAlphas = "M501 - Name field contains repeated alphas (Family name)";
const std::string SuburbNumerics = "V210A - Suburb/town contains numerics (Postal address for "
                                   "service of notice - Suburb/town)";
const std::string CountryNumerics = "V210A - Suburb/town contains numerics (Postal address for "
                                    "service of notice - Country)";

// IsVError is derived from the first letter of the code, so "V210A" gives true and "M501" gives
// false.
TValidationFinding finding(const char* code, const char* tag, const std::string& message) {
    return {code, tag, message, code[0] == 'V'};
}

// A note on the family name, then V errors on the postal suburb, reported for two tags of the
// address group.
void fillNoteThenErrors(TCU2004FormFileObject& form) {
    // Starting from a form that passes means the only findings are the ones the two fields below
    // cause.
    FillValidIndividual(form);
    form.SetField(7, "Nguyyyen");
    form.SetField(49, "DAPTO 2");
}

// Every error line is its finding's code, " - " and message, nothing added or lost.
void expectLinesMatchFindings(const TValidateClientResult& result) {
    // Sizes are compared with ASSERT first, so the indexed loop never reads past the end of
    // Errors.
    ASSERT_EQ(result.Errors.size(), result.Findings.size());
    for (std::size_t i = 0; i < result.Findings.size(); ++i)
        EXPECT_EQ(result.Errors[i], result.Findings[i].Code + " - " + result.Findings[i].Message);
}

// Findings come in report order, not grouped by kind. The V7 format error on IJF comes first, then
// the M501 note, then the V edits by tag. A format finding's message already starts with its code
// and ends with "\r", so its error line repeats the code.
TEST(ValidateClientTest, FindingsCarryCodeTagMessageAndKindInReportOrder) {
    TCU2004FormFileObject form;
    fillNoteThenErrors(form);
    // This one value gives two IJF findings at different places in the report: a V7 length error
    // and a V35 invalid-code error.
    form.SetField(51, "25300"); // too long for a postcode, and no known one
    const TValidateClientResult result = ValidateClient(form);

    EXPECT_FALSE(result.Passed);
    const std::string postcode = "(Postal address for service of notice - Postcode)";
    EXPECT_THAT(result.Findings,
                ElementsAre(finding("V7", "IJF",
                                    "V7 - Maximum field length of 4 exceeded " + postcode + "\r"),
                            finding("M501", "ABF", RepeatedAlphas),
                            finding("V210A", "IJD", SuburbNumerics),
                            finding("V35", "IJF", "V35 - Invalid code provided " + postcode),
                            finding("V210A", "IJG", CountryNumerics)));
    EXPECT_TRUE(result.Findings[0].IsVError);
    EXPECT_FALSE(result.Findings[1].IsVError) << "an M code is a note";
    expectLinesMatchFindings(result);
}

// A note before the first V error survives stop mode, and a run with only notes passes in both
// modes.
TEST(ValidateClientTest, StopAtFirstErrorEndsAfterTheFirstVErrorKeepingTheNotesBeforeIt) {
    struct Case {
        bool stop;
        bool withErrors;
        bool passed;
        std::vector<TValidationFinding> findings;
    };
    // With stop set and errors present, the list ends at the IJD V210A and the IJG one is dropped.
    // The cases without errors put field 49 back to a suburb with no digit.
    const Case cases[] = {
        {false,
         true,
         false,
         {finding("M501", "ABF", RepeatedAlphas), finding("V210A", "IJD", SuburbNumerics),
          finding("V210A", "IJG", CountryNumerics)}},
        {true,
         true,
         false,
         {finding("M501", "ABF", RepeatedAlphas), finding("V210A", "IJD", SuburbNumerics)}},
        // Notes alone never stop a run nor fail it.
        {false, false, true, {finding("M501", "ABF", RepeatedAlphas)}},
        {true, false, true, {finding("M501", "ABF", RepeatedAlphas)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stop ? "stop" : "all") + (c.withErrors ? ", errors" : ""));
        TCU2004FormFileObject form;
        fillNoteThenErrors(form);
        if (!c.withErrors)
            form.SetField(49, "DAPTO");
        // Designated initializers set only the options a case varies; CollectFindings keeps its
        // default here.
        const TValidateClientResult result = ValidateClient(form, {.StopAtFirstError = c.stop});
        EXPECT_EQ(result.Passed, c.passed);
        EXPECT_EQ(result.Findings, c.findings);
        expectLinesMatchFindings(result);
    }
}

TEST(ValidateClientTest, TheTestReturnFlagComesFromField59) {
    const std::vector<std::string> testIdentifiersRefused = {
        "V1211 - V1211 - Production returns cannot have test tax agent numbers",
        "V1203 - V1203 - Production returns cannot have test tax file numbers"};
    const std::vector<std::string> productionIdentifiersRefused = {
        "V1211 - Test returns cannot have production tax agent numbers",
        "V1203 - Test returns cannot have production tax file numbers"};
    struct Case {
        const char* flag;
        bool testIdentifiers;
        std::vector<std::string> lines;
    };
    // Only an exact "Y" marks a test return, so the empty, "N" and "y" flags all refuse test
    // identifiers. A "Y" flag with the production identifiers of the valid form gives the reverse
    // messages.
    const Case cases[] = {
        {"", false, {}},
        {"Y", true, {}},
        {"", true, testIdentifiersRefused},
        {"N", true, testIdentifiersRefused},
        {"y", true, testIdentifiersRefused}, // only a capital Y marks a test return
        {"Y", false, productionIdentifiersRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("field 59 \"") + c.flag + "\", " +
                     (c.testIdentifiers ? "test" : "production") + " identifiers");
        TCU2004FormFileObject form;
        FillValidIndividual(form);
        form.SetField(CUField::TestReturn, c.flag);
        if (c.testIdentifiers) {
            // Both test identifiers are needed together; each one alone would leave one of the two
            // V1211/V1203 lines.
            form.SetField(3, "00013000");     // a test tax agent number
            form.SetField(12, "999 999 507"); // a test tax file number
        }
        const TValidateClientResult result = ValidateClient(form);
        EXPECT_EQ(result.Errors, c.lines);
        EXPECT_EQ(result.Passed, c.lines.empty());
        EXPECT_EQ(form.GetField(CUField::TestReturn), c.flag) << "the flag is read, not written";
    }
}

// ValidateClient writes derived fields back into the form, so they reflect the current source
// fields rather than any earlier value.
TEST(ValidateClientTest, DerivedFieldsAndTagLinesAreRebuiltOnEveryRun) {
    TCU2004FormFileObject form;
    FillValidIndividual(form);
    // The stale digits must be overwritten from field 12 by the run.
    form.SetField(CUField::TFNDigits, "stale");
    EXPECT_TRUE(ValidateClient(form).Passed);
    EXPECT_EQ(form.GetField(CUField::IsIndividual), "Y");
    EXPECT_EQ(form.GetField(CUField::TitleCode), "MS");
    EXPECT_EQ(form.GetField(CUField::DateOfBirthDigits), "14031972");
    EXPECT_EQ(form.GetField(CUField::TFNDigits), "123456782");

    // A change after a run is what the next run sees.
    form.SetField(12, "123 456 783");
    // The TFN digits and the AAD tag line both come from the new value, and 123456783 fails the
    // TFN check that 123456782 passed.
    const TValidateClientResult result = ValidateClient(form);
    EXPECT_EQ(form.GetField(CUField::TFNDigits), "123456783");
    EXPECT_THAT(form.TagLines, ::testing::Contains("^AAD123456783"));
    EXPECT_FALSE(result.Passed);
    EXPECT_THAT(result.Errors, ElementsAre("V20 - V20 - Invalid TFN"));
}

// Each form runs through one shared object and through a fresh one, and the two results must be
// identical.
TEST(ValidateClientTest, AReusedValidationObjectGivesWhatAFreshOneGives) {
    // Forms that leave different traces in a validation object, run in turn through one object.
    const std::vector<std::function<void(TCU2004FormFileObject&)>> forms = {
        fillNoteThenErrors,
        FillValidIndividual,
        [](TCU2004FormFileObject& form) {
            FillValidIndividual(form);
            form.SetField(CUField::TestReturn, "Y");
        },
        [](TCU2004FormFileObject& form) {
            form.FileName = std::string(CU_EXAMPLES_DIR) + "/client-company.FRM";
            ASSERT_TRUE(form.LoadFromFile());
        },
        [](TCU2004FormFileObject&) {}, // every mandatory tag missing
        fillNoteThenErrors,
    };
    // One object is carried through all twelve runs (six forms in two modes), so anything one run
    // left behind would show up as a difference from the fresh result.
    TCU2004Validation reused;
    for (bool stop : {false, true}) {
        for (std::size_t i = 0; i < forms.size(); ++i) {
            SCOPED_TRACE("form " + std::to_string(i) + (stop ? ", stop" : ", all"));
            // Two identically filled forms keep the fresh run's writes away from the reused run.
            // The final field comparison then checks that both runs derive the same values.
            TCU2004FormFileObject first, second;
            forms[i](first);
            forms[i](second);
            const TValidateClientResult fresh = ValidateClient(first, {.StopAtFirstError = stop});
            const TValidateClientResult again =
                ValidateClient(second, reused, {.StopAtFirstError = stop});
            EXPECT_EQ(again.Passed, fresh.Passed);
            EXPECT_EQ(again.Errors, fresh.Errors);
            EXPECT_EQ(again.Findings, fresh.Findings);
            // The object's own Errors list is replaced by each run and matches the fresh result.
            EXPECT_EQ(reused.Errors, fresh.Errors) << "the object keeps the run's lines";
            EXPECT_EQ(second.Fields, first.Fields);
        }
    }
}

// ValidateClient installs its own collector for the run but still forwards each report to the
// caller's hook.
TEST(ValidateClientTest, TheCallersNotificationIsStillCalledAndPutBackAfterARun) {
    std::vector<std::string> notified;
    auto hook = [&notified](const std::string& code, const std::string&, const std::string&) {
        notified.push_back(code);
    };
    TCU2004Validation validation;
    validation.OnValidationError = hook;
    TCU2004FormFileObject form;
    fillNoteThenErrors(form);

    const TValidateClientResult result = ValidateClient(form, validation);
    EXPECT_THAT(notified, ElementsAre("M501", "V210A", "V210A"));
    EXPECT_EQ(result.Findings.size(), 3u);
    // target<decltype(hook)> is non-null only if OnValidationError again holds the caller's lambda
    // rather than the run's collector.
    EXPECT_NE(validation.OnValidationError.target<decltype(hook)>(), nullptr);

    notified.clear();
    // With CollectFindings false, Findings stays empty while Errors still gets lines. With stop
    // set, the hook sees only the note and the first V210A.
    const TValidateClientResult quiet =
        ValidateClient(form, validation, {.StopAtFirstError = true, .CollectFindings = false});
    EXPECT_THAT(notified, ElementsAre("M501", "V210A"));
    EXPECT_THAT(quiet.Findings, IsEmpty());
    EXPECT_EQ(quiet.Errors.size(), 2u);
    EXPECT_NE(validation.OnValidationError.target<decltype(hook)>(), nullptr);
}

TEST(ValidateClientTest, ParserErrorsReachTheCallerAndPutTheNotificationBack) {
    int notified = 0;
    auto hook = [&notified](const std::string&, const std::string&, const std::string&) {
        ++notified;
    };
    TCU2004Validation validation;
    validation.OnValidationError = hook;
    TCU2004FormFileObject form;
    FillValidIndividual(form);
    // The caret in the value puts "^AB" into the built tag lines, and the parser rejects that
    // two-letter tag.
    form.SetField(58, "Sam^AB"); // the contact name splits its line into a two-letter tag
    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "reused object" : "fresh object");
        try {
            // The same form goes through both overloads, so the exception is checked with and
            // without a caller's object.
            reuse ? ValidateClient(form, validation) : ValidateClient(form);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Invalid tag value found. Tag is not 3 characters in length");
        }
    }
    // The exception comes before any report, so the hook never fires and the object holds no
    // lines.
    EXPECT_THAT(validation.Errors, IsEmpty());
    EXPECT_EQ(notified, 0);
    EXPECT_NE(validation.OnValidationError.target<decltype(hook)>(), nullptr)
        << "the run's collector is gone with the run";
}

} // namespace
