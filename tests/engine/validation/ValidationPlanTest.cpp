/*
 * Checks that TValidationPlan, built from a form spec table, answers as that table does. Its key
 * lookup must return the same entry as the table's FindSpec for all 17,576 three-capital tags. Its
 * steps must hold each entry's codes, trimmed and sorted into kinds. It must tell whether a table
 * still matches it. The last test drives TCU2004Validation to show that a run uses a table changed
 * after an earlier run, without the test rebuilding anything.
 */
#include "engine/validation/ValidationPlan.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/tables/CUFormSpecList.h"
#include "engine/validation/CU2004ValidationControl.h"
#include "tests/support/SampleForms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

using Kind = TValidationPlan::TStepKind;

// A duplicate regular tag, tags outside the three-capitals pattern, and codes with blanks and
// tabs around them, as a caller's table may have.
class MixedSpecs : public TELSFormSpecList {
public:
    // Populate is overridden and called here, in the most derived constructor, so this class's
    // version fills the table.
    MixedSpecs() { Populate(); }
    void Populate() override {
        // Empties the table first, so it holds exactly these five entries, in this order.
        ClearSpecs();
        define("AWR", "first AWR", {" V20\t", "V9999", "V210A", "V1924A"},
               {"N58", "M501 ", "M999"});
        // A lowercase tag: it still gets a plan entry, but TagKey gives it no key.
        define("ab", "ab", {"V77"}, {});
        // The same tag again: the plan's lookup must pick whichever of the two FindSpec picks.
        define("AWR", "second AWR", {}, {"M505"});
        define("A1C", "A1C", {"V210K"}, {});
        define("ZZZ", "ZZZ", {}, {});
    }

private:
    // NewSpec adds an entry to the table. DefineSpec gives it the tag, description and fixed
    // filler fields. The VEdits and Notes lists are then replaced with the given codes, left
    // untrimmed.
    void define(const char* tag, const char* description, std::vector<std::string> vedits,
                std::vector<std::string> notes) {
        TELSFormSpecDetail* spec = NewSpec();
        spec->DefineSpec(tag, "", "Text", "", description, "", "10", "", "");
        spec->VEdits = std::move(vedits);
        spec->Notes = std::move(notes);
    }
};

// Inverse of TagKey for keys 0 to 17575. For example, 589 gives 589/676 = 0 ('A'), 589/26%26 = 22
// ('W') and 589%26 = 17 ('R'), which is "AWR".
std::string tagOfKey(int key) {
    return {static_cast<char>('A' + key / 676), static_cast<char>('A' + key / 26 % 26),
            static_cast<char>('A' + key % 26)};
}

// The plan's index must answer as the table does, for every tag of three capitals.
void expectSameLookups(const TELSFormSpecList& specs) {
    const TValidationPlan plan(specs);
    for (int key = 0; key < 26 * 26 * 26; ++key) {
        const std::string tag = tagOfKey(key);
        // Also proves that TagKey maps every three-capital tag to the key tagOfKey came from.
        ASSERT_EQ(TValidationPlan::TagKey(tag), key) << tag;
        // Covers absent tags too: the plan must give whatever FindSpec gives for them.
        ASSERT_EQ(plan.FindSpecOfKey(key), specs.FindSpec(tag)) << tag;
    }
    // Lowercase, a digit, too short, too long, mixed case and empty all fall outside the key
    // space.
    for (const char* tag : {"ab", "A1C", "AW", "AWRX", "aWR", ""})
        EXPECT_EQ(TValidationPlan::TagKey(tag), TValidationPlan::NoKey) << tag;
}

TEST(ValidationPlan, FindsTheSameEntryAsTheTableForEveryTag) {
    // Runs once against the standard CU table and once against the irregular one.
    expectSameLookups(TCUFormSpecList());
    expectSameLookups(MixedSpecs());
}

TEST(ValidationPlan, StepsAreTheTrimmedCodesWithTheirRules) {
    MixedSpecs specs;
    const TValidationPlan plan(specs);
    // One entry per table entry, in table order: duplicates and tags with no key are kept.
    ASSERT_EQ(plan.Entries().size(), 5u);
    const auto& first = plan.Entries()[0];
    EXPECT_EQ(first.Spec, specs.SpecAt(0));
    std::vector<std::pair<std::string_view, Kind>> vedits;
    for (const auto& step : first.VEdits)
        vedits.emplace_back(step.Code, step.Kind);
    EXPECT_THAT(vedits, ElementsAre(std::pair{std::string_view("V20"), Kind::Rule},
                                    std::pair{std::string_view("V9999"), Kind::UnknownVEdit},
                                    std::pair{std::string_view("V210A"), Kind::AddressEdit},
                                    std::pair{std::string_view("V1924A"), Kind::OncePerRun}));
    // A Rule step carries the rule FindVEditRule finds for its code.
    EXPECT_EQ(first.VEdits[0].Rule, FindVEditRule("V20"));
    EXPECT_EQ(first.VEdits[3].Position, VEditRulePosition(FindVEditRule("V1924A")));
    std::vector<std::pair<std::string_view, Kind>> notes;
    for (const auto& step : first.Notes)
        notes.emplace_back(step.Code, step.Kind);
    EXPECT_THAT(notes, ElementsAre(std::pair{std::string_view("M501"), Kind::Rule},
                                   std::pair{std::string_view("M999"), Kind::UnknownNote}))
        << "the N notes are left out";
    // An entry's address edits name the description of the tag's first entry.
    EXPECT_EQ(plan.Entries()[2].TagDescription, "first AWR");
    // A1C's V210K is also classed as an address edit.
    EXPECT_EQ(plan.Entries()[3].VEdits[0].Kind, Kind::AddressEdit);
}

TEST(ValidationPlan, BelongsToTheEntriesItWasBuiltFrom) {
    // IsFor accepts a different list object with the same entries. It rejects a list that gained
    // an entry or lost all of them.
    TCUFormSpecList built;
    const TValidationPlan plan(built);
    TCUFormSpecList other;
    EXPECT_TRUE(plan.IsFor(other)) << "every CU list shares the process's entries";
    other.NewSpec()->DefineSpec("ZZA", "Y", "Text", "", "Added", "", "5", "", "");
    EXPECT_FALSE(plan.IsFor(other));
    EXPECT_TRUE(plan.IsFor(built));
    other.ClearSpecs();
    EXPECT_FALSE(plan.IsFor(other));
}

// After the first run, the test adds a new "ZZA" entry that no tag line supplies. Validate then
// reports it as a missing mandatory tag under its description. Replacing Specs with a fresh
// standard list makes the same form valid again.
TEST(ValidationPlan, ARunFollowsAChangedTable) {
    TCU2004FormFileObject form;
    FillValidIndividual(form);
    // The tag lines must be built before they are handed to the validation.
    form.BuildTagList();
    TCU2004Validation validation;
    validation.AssignTagLines(form.TagLines);
    // Establishes that the form is valid before the table changes.
    ASSERT_TRUE(validation.Validate());

    validation.Specs->NewSpec()->DefineSpec("ZZA", "Y", "Text", "", "Added", "", "5", "", "");
    EXPECT_FALSE(validation.Validate());
    EXPECT_THAT(validation.Errors, ElementsAre("V17 - Mandatory tag not present (Added)"));

    validation.Specs = std::make_unique<TCUFormSpecList>();
    EXPECT_TRUE(validation.Validate());
    EXPECT_THAT(validation.Errors, ::testing::IsEmpty());
}

} // namespace
