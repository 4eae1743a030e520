#pragma once

#include "engine/store/TagItemList.h"
#include "engine/tables/ELSFormSpecList.h"
#include "engine/tables/TagKeyIndex.h"
#include "engine/tables/V35ItemDetailList.h"
#include "engine/validation/AddressRules.h"
#include "engine/validation/RuleConvention.h"
#include "engine/validation/RuleDispatch.h"
#include "engine/validation/ValidationPlan.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tags of one address group; Group names the group and is its street tag.
struct TAddressGroupTags {
    std::string_view Group, Street, Suburb, State, Postcode, Country;
};

// The tags of one name group.
struct TNameGroupTags {
    std::string_view FamilyName, FirstName, OtherNames;
};

// The validation driver: parses a form's ELS tag lines, checks the mandatory tags (V17), the
// data types and lengths (V7), then runs every V-edit and note the form's ELS tag table
// lists for each tag, and collects the error lines ("code - message"). A report whose code
// begins with "V" fails the run; the M notes only warn. The form's table and its address and
// name groups come from a descendant.
class TValidationControl : public TTagValueSource {
public:
    using TNotifyEvent = std::function<void(TValidationControl& Sender)>;
    using TValidationErrorEvent = std::function<void(
        const std::string& Code, const std::string& Message, const std::string& Tag)>;

    TNotifyEvent OnBeforeValidate;           // after parsing, before the checks
    std::vector<std::string> TagLines;       // the lines to validate, a copy
    TValidationErrorEvent OnValidationError; // once per report, in order
    bool TestReturn = false;                 // selects the test-identifier rules
    TNotifyEvent OnAfterValidate;            // after a run not ended by an exception
    bool Passed = false;
    bool StopAtFirstError = false;   // end the run at the first V error
    std::vector<std::string> Errors; // the error lines of the last run
    TV35ItemDetailList V35Tables;
    std::unique_ptr<TELSFormSpecList> Specs; // created by the descendant
    TTagItemList TagItems;

    TValidationControl(const TValidationControl&) = delete;
    TValidationControl& operator=(const TValidationControl&) = delete;
    ~TValidationControl() override = default;

    // The group of an address tag; Group stays empty for a tag in no group.
    virtual void GetAddressGroup(std::string_view Tag, TAddressGroupTags& Tags) const = 0;
    // The name group of a name tag; all empty for a tag in no group.
    virtual void GetNameGroup(std::string_view Tag, TNameGroupTags& Tags) const = 0;
    virtual void CheckMandatoryTags();
    virtual void AfterChecks() = 0;

    void AssignTagLines(const std::vector<std::string>& Lines);
    // One full run over TagLines. Returns Passed. The parser's exceptions leave it with Errors
    // empty; the stop requested by StopAtFirstError does not.
    bool Validate();
    void ReportError(std::string_view Code, std::string_view Message, std::string_view Tag);
    std::string_view TagValue(std::string_view Tag) const override;
    bool TagInTagLines(std::string_view Tag) const;
    std::string_view SpecDescription(std::string_view Tag) const;
    void ParseTagLines();
    void CheckFormats();
    void CheckSpecs();
    void RunVEdits(const TTagItemDetail& Item, const std::vector<std::string>& Codes);
    void RunNotes(const TTagItemDetail& Item, const std::vector<std::string>& Codes);
    void CheckAddressEdit(std::string_view Code, std::string_view Tag, std::string& Message);
    void CheckV35(const TTagItemDetail& Item, std::string& Message);
    void SkipEdit() {}

protected:
    TValidationControl() = default;

    // Gives the driver a plan built once for the process, used while Specs has the entries it
    // was built from; otherwise the driver builds its own plan of Specs when a run needs one.
    void UsePlan(const TValidationPlan& Plan) { FPlan = &Plan; }

private:
    using TStep = TValidationPlan::TStep;
    using TEntry = TValidationPlan::TEntry;

    // The plan of Specs, built when the table has changed since the last one.
    const TValidationPlan& currentPlan() const;
    // Specs->FindSpec, through the plan for a regular tag.
    const TELSFormSpecDetail* findSpec(std::string_view Tag) const;
    void checkEntry(const TEntry& Entry, int& AddressGroup);
    void checkItem(const TTagItemDetail& Item, const TEntry& Entry, int& AddressGroup);
    // Runs one step for Item and reports its message. AddressGroup is the run's address group
    // of the item's tag (see FEntryGroups), or null to look it up as CheckAddressEdit does.
    void runStep(const TTagItemDetail& Item, const TStep& Step, std::string_view TagDescription,
                 int* AddressGroup, std::string& Message);
    void runAddressEdit(const TStep& Step, std::string_view Tag, std::string_view TagDescription,
                        int& AddressGroup, std::string& Message);
    int firstItemIndex(std::string_view Tag) const;

    // The index of the first tag item of each tag, for TagValue, rebuilt by every parse.
    void indexFirstItems();

    mutable std::string FTagText; // TagLines joined with CR LF, for TagInTagLines, when needed
    mutable bool FTagTextBuilt = false;
    TTagKeyIndex<int> FFirstItems;
    // Per V-edit rule that reads only tag values, its message in this run once evaluated.
    std::vector<std::optional<std::string>> FRuleResults;

    // Per address group met in this run, its values and the outcome of each address edit.
    enum class EditOutcome : std::int8_t { Unknown, Passed, Failed };
    struct AddressGroupRun {
        std::string Group;
        TAddressValues Values;
        std::array<EditOutcome, AddressRuleCount> Outcome;
    };
    std::size_t addressGroupRun(const TAddressGroupTags& Tags);
    static void runAddressRule(AddressGroupRun& Group, TAddressRule Rule, std::size_t Position,
                               std::string_view Code, std::string_view Desc, std::string& Message);
    std::vector<AddressGroupRun> FAddressGroups;
    // Per entry of the plan, the position of its tag's group in FAddressGroups once looked up in
    // this run, or UnknownGroup / NoGroup.
    static constexpr int UnknownGroup = -2;
    static constexpr int NoGroup = -1;
    std::vector<int> FEntryGroups;

    mutable const TValidationPlan* FPlan = nullptr;
    mutable std::unique_ptr<TValidationPlan> FOwnPlan; // a plan of a table of the caller's
    TTagItemDetail FPlaceholder;                       // stands for an entry whose tag has no item
};
