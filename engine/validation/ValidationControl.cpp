/*
 * Runs one validation pass over a form's tag lines. ParseTagLines turns the lines into tag items
 * and indexes the first item of each keyed tag. Validate then runs the mandatory-tag, format and
 * per-entry checks in that order, and each check sends its findings through ReportError, which
 * records the line, fails the run on a V code and may end the run by throwing StopRun. The
 * per-entry checks follow the steps of a TValidationPlan, which is built lazily from Specs when
 * none fits. Each parse resets three caches: the once-per-run rule messages, the address groups
 * with their edit outcomes, and the joined tag text.
 */
#include "engine/validation/ValidationControl.h"

#include "base/TextUtils.h"
#include "engine/store/ELSFile.h"
#include "engine/store/TagLineParser.h"
#include "engine/validation/FormatChecks.h"
#include "engine/validation/RuleDispatch.h"

#include <algorithm>

namespace {

// Thrown by ReportError to end a run at the first V error; Validate catches it.
struct StopRun {};

// Sums the parts' sizes first so the result is allocated once; for example, {"V7", " - ", "Bad"}
// reserves 2 + 3 + 3 = 8 characters.
std::string concat(std::initializer_list<std::string_view> Parts) {
    std::size_t size = 0;
    for (auto p : Parts)
        size += p.size();
    std::string text;
    text.reserve(size);
    for (auto p : Parts)
        text += p;
    return text;
}

} // namespace

// ---- the run -------------------------------------------------------------------------------

void TValidationControl::AssignTagLines(const std::vector<std::string>& Lines) {
    TagLines = Lines;
}

bool TValidationControl::Validate() {
    Errors.clear();
    ParseTagLines();
    if (OnBeforeValidate)
        OnBeforeValidate(*this);
    // Passed is set only after parsing and the before-handler, so the checks start from a passing
    // run and only a V report or a stop clears it.
    Passed = true;
    try {
        // With StopAtFirstError the first V report throws StopRun, so every check after it in this
        // order is skipped, AfterChecks included.
        CheckMandatoryTags();
        CheckFormats();
        CheckSpecs();
        AfterChecks();
    } catch (const StopRun&) {
        Passed = false;
    }
    // The after-handler runs after a normal end and after a stop alike, but not when a check
    // throws anything other than StopRun.
    if (OnAfterValidate)
        OnAfterValidate(*this);
    return Passed;
}

void TValidationControl::ReportError(std::string_view Code, std::string_view Message,
                                     std::string_view Tag) {
    // Every report is recorded, whatever its code, and only the first letter decides failure:
    // "V35" clears Passed, while "M12" or an empty code does not.
    Errors.push_back(concat({Code, " - ", Message}));
    if (!Code.empty() && Code.front() == 'V')
        Passed = false;
    if (OnValidationError)
        OnValidationError(std::string(Code), std::string(Message), std::string(Tag));
    // Passed never returns to true within a run, so with StopAtFirstError the first report that
    // clears it throws at once, after the handler has been told of it.
    if (StopAtFirstError && !Passed)
        throw StopRun{};
}

void TValidationControl::ParseTagLines() {
    // What a run remembers belongs to the items parsed before.
    FFirstItems.Clear();
    // Resets each cached message to unevaluated but keeps the vector's size, so CheckSpecs need
    // not reallocate it.
    for (auto& result : FRuleResults)
        result.reset();
    FAddressGroups.clear();
    ::ParseTagLines(TagLines, TagItems, [this](std::string_view Tag, std::string& Description) {
        Description = SpecDescription(Tag);
    });
    FTagTextBuilt = false;
    indexFirstItems();
}

// ---- lookups -------------------------------------------------------------------------------

void TValidationControl::indexFirstItems() {
    // The index is filled in item order and AddFirst keeps the earliest item of each key.
    FFirstItems.Reset(static_cast<std::size_t>(TagItems.ItemCount()));
    for (int i = 0; i < TagItems.ItemCount(); ++i) {
        // A tag without a key is found by a plain search; a later item of a tag is not indexed.
        if (const int key = TagKey(TagItems.ItemAt(i)->Tag); key != NoTagKey)
            FFirstItems.AddFirst(key, i);
    }
}

int TValidationControl::firstItemIndex(std::string_view Tag) const {
    const int key = TagKey(Tag);
    // A tag without a key, or an index left empty, falls back to the list's own search by tag; -1
    // means the tag has no item.
    if (key == NoTagKey || FFirstItems.Empty())
        return TagItems.IndexOfTag(Tag);
    return FFirstItems.Find(key, -1);
}

std::string_view TValidationControl::TagValue(std::string_view Tag) const {
    // The rules ask for the regular tags, most of them many times a run.
    if (const int key = UpperTagKey(Tag); key != NoTagKey && !FFirstItems.Empty()) {
        const int index = FFirstItems.Find(key, -1);
        return index < 0 ? std::string_view() : std::string_view(TagItems.ItemAt(index)->Value);
    }
    // Other tags are upper-cased before the search: a tag of up to eight characters goes into this
    // stack buffer, and a longer one into an allocated UpperCase copy. Only ASCII a to z change,
    // so "ab-1" becomes "AB-1".
    char upper[8];
    if (Tag.size() > sizeof upper) {
        const int index = firstItemIndex(UpperCase(Tag));
        return index < 0 ? std::string_view() : std::string_view(TagItems.ItemAt(index)->Value);
    }
    for (std::size_t i = 0; i < Tag.size(); ++i)
        upper[i] = Tag[i] >= 'a' && Tag[i] <= 'z' ? static_cast<char>(Tag[i] - 'a' + 'A') : Tag[i];
    const int index = firstItemIndex(std::string_view(upper, Tag.size()));
    return index < 0 ? std::string_view() : std::string_view(TagItems.ItemAt(index)->Value);
}

bool TValidationControl::TagInTagLines(std::string_view Tag) const {
    const std::string upper = UpperCase(Tag);
    // A tag that has an item was read from "^" and the tag; otherwise search the text.
    if (!FFirstItems.Empty() && firstItemIndex(upper) >= 0)
        return true;
    // The joined text is built on the first fallback after a parse and reused until the next one;
    // it is mutable so this lookup can stay const.
    if (!FTagTextBuilt) {
        FTagText = TagLinesText(TagLines);
        FTagTextBuilt = true;
    }
    return FTagText.find("^" + upper) != std::string::npos;
}

std::string_view TValidationControl::SpecDescription(std::string_view Tag) const {
    const TELSFormSpecDetail* spec = findSpec(Tag);
    return spec ? std::string_view(spec->Description) : std::string_view();
}

const TELSFormSpecDetail* TValidationControl::findSpec(std::string_view Tag) const {
    const int key = TagKey(Tag);
    // Keyed tags use the plan's index of first entries. Calling currentPlan here may build or
    // replace the plan when Specs has changed.
    return key == NoTagKey ? Specs->FindSpec(Tag) : currentPlan().FindSpecOfKey(key);
}

// ---- the checks ----------------------------------------------------------------------------

void TValidationControl::CheckMandatoryTags() {
    for (int i = 0; i < Specs->SpecCount(); ++i) {
        const TELSFormSpecDetail& spec = *Specs->SpecAt(i);
        // A mandatory tag passes only when it appears in the lines and its first item's value is
        // non-empty, so a tag written with an empty value still gets V17.
        if (!spec.Mandatory || (TagInTagLines(spec.Tag) && !TagValue(spec.Tag).empty()))
            continue;
        const std::string_view named = spec.Description.empty() ? spec.Tag : spec.Description;
        ReportError("V17", concat({"Mandatory tag not present (", named, ")"}), spec.Tag);
    }
}

void TValidationControl::CheckFormats() {
    std::string message;
    for (int i = 0; i < TagItems.ItemCount(); ++i) {
        const TTagItemDetail& item = *TagItems.ItemAt(i);
        const TELSFormSpecDetail* spec = findSpec(item.Tag);
        // Items whose tag has no table entry, and items with empty values, are not format-checked.
        if (!spec || item.Value.empty())
            continue;
        message.clear();
        CheckFormat(item.Description, item.Value, spec->Length, spec->DataType, message, true);
        if (!message.empty())
            ReportError("V7", message, item.Tag);
    }
}

const TValidationPlan& TValidationControl::currentPlan() const {
    // A plan given by UsePlan is kept while Specs still has the entries it was built from.
    // Otherwise a plan of Specs is built and owned here, replacing any earlier own plan.
    if (!FPlan || !FPlan->IsFor(*Specs)) {
        FOwnPlan = std::make_unique<TValidationPlan>(*Specs);
        FPlan = FOwnPlan.get();
    }
    return *FPlan;
}

void TValidationControl::CheckSpecs() {
    const std::span<const TEntry> entries = currentPlan().Entries();
    // Every entry starts the run with its address group unresolved; runAddressEdit fills the slot
    // on that entry's first address edit.
    FEntryGroups.assign(entries.size(), UnknownGroup);
    if (FRuleResults.size() != VEditRuleCount())
        FRuleResults.assign(VEditRuleCount(), std::nullopt);
    for (std::size_t e = 0; e < entries.size(); ++e)
        checkEntry(entries[e], FEntryGroups[e]);
}

void TValidationControl::checkEntry(const TEntry& Entry, int& AddressGroup) {
    const TELSFormSpecDetail& spec = *Entry.Spec;
    const int first = firstItemIndex(spec.Tag);
    // An entry whose tag has no item is still checked, through the placeholder that carries only
    // its tag and description, so rules judging an absent tag can report.
    if (first < 0) {
        FPlaceholder.Tag = spec.Tag;
        FPlaceholder.Description = spec.Description;
        checkItem(FPlaceholder, Entry, AddressGroup);
        return;
    }
    checkItem(*TagItems.ItemAt(first), Entry, AddressGroup);
    // Two-line tags: the lines right after the first that carry the same tag.
    for (int j = 1; j < spec.Occurs; ++j) {
        const int next = first + j;
        if (next >= TagItems.ItemCount())
            break;
        const TTagItemDetail& item = *TagItems.ItemAt(next);
        if (item.Tag == spec.Tag)
            checkItem(item, Entry, AddressGroup);
    }
}

void TValidationControl::checkItem(const TTagItemDetail& Item, const TEntry& Entry,
                                   int& AddressGroup) {
    std::string message;
    for (const TStep& step : Entry.VEdits) {
        // Most steps are rules of the whole form that have already passed in this run.
        if (step.Kind == TValidationPlan::TStepKind::OncePerRun) {
            const auto& result = FRuleResults[step.Position];
            if (result && result->empty())
                continue;
        }
        runStep(Item, step, Entry.TagDescription, &AddressGroup, message);
    }
    for (const TStep& step : Entry.Notes)
        runStep(Item, step, Entry.TagDescription, &AddressGroup, message);
}

void TValidationControl::RunVEdits(const TTagItemDetail& Item,
                                   const std::vector<std::string>& Codes) {
    std::string message;
    // These steps are built per call rather than taken from the plan, and they get no group slot,
    // so address edits go through CheckAddressEdit. Each step's code views the trimmed entry for
    // the loop's duration.
    for (const std::string& entry : Codes)
        runStep(Item, TValidationPlan::VEditStep(TrimBlanks(entry)), {}, nullptr, message);
}

void TValidationControl::RunNotes(const TTagItemDetail& Item,
                                  const std::vector<std::string>& Codes) {
    std::string message;
    for (const std::string& entry : Codes)
        if (const auto step = TValidationPlan::NoteStep(TrimBlanks(entry)))
            runStep(Item, *step, {}, nullptr, message);
}

void TValidationControl::runStep(const TTagItemDetail& Item, const TStep& Step,
                                 std::string_view TagDescription, int* AddressGroup,
                                 std::string& Message) {
    using Kind = TValidationPlan::TStepKind;
    Message.clear();
    switch (Step.Kind) {
    case Kind::Rule:
        Step.Rule->Run(*this, Item, Step.Code, Message);
        break;
    case Kind::OncePerRun: {
        // Listed on many entries, such a rule gives the same answer each time in a run.
        if (FRuleResults.size() != VEditRuleCount())
            FRuleResults.assign(VEditRuleCount(), std::nullopt);
        auto& result = FRuleResults[Step.Position];
        // The first item that reaches the rule evaluates it straight into the cache. The rule
        // reads only tag values, so the item chosen does not change the answer.
        if (!result) {
            result.emplace();
            Step.Rule->Run(*this, Item, Step.Code, *result);
        }
        // A passed rule reports nothing; a failed one repeats its cached message for each step
        // that lists it.
        if (result->empty())
            return;
        Message = *result;
        break;
    }
    case Kind::AddressEdit:
        if (AddressGroup)
            runAddressEdit(Step, Item.Tag, TagDescription, *AddressGroup, Message);
        else
            CheckAddressEdit(Step.Code, Item.Tag, Message);
        break;
    case Kind::UnknownVEdit:
        Message = concat({"Unknown VEdit ", Step.Code});
        break;
    case Kind::UnknownNote:
        Message = concat({"Unknown Note ", Step.Code});
        break;
    }
    if (!Message.empty())
        ReportError(Step.Code, Message, Item.Tag);
}

// CheckAddressEdit for a step of the plan: the group of the entry's tag is looked up once per
// run, and the rule and the tag's description come from the plan.
void TValidationControl::runAddressEdit(const TStep& Step, std::string_view Tag,
                                        std::string_view TagDescription, int& AddressGroup,
                                        std::string& Message) {
    // The slot stores an index into FAddressGroups rather than a reference, because groups
    // appended later may move that vector's elements.
    if (AddressGroup == UnknownGroup) {
        TAddressGroupTags tags;
        GetAddressGroup(Tag, tags);
        // A tag in no group is remembered as NoGroup, so later address edits of the entry report
        // it without asking the descendant again.
        AddressGroup = tags.Group.empty() ? NoGroup : static_cast<int>(addressGroupRun(tags));
    }
    if (AddressGroup == NoGroup) {
        Message += concat({"Unknown address group tag ", Tag});
        return;
    }
    runAddressRule(FAddressGroups[static_cast<std::size_t>(AddressGroup)], Step.AddressRule,
                   Step.Position, Step.Code, TagDescription, Message);
}

void TValidationControl::CheckAddressEdit(std::string_view Code, std::string_view Tag,
                                          std::string& Message) {
    TAddressGroupTags tags;
    GetAddressGroup(Tag, tags);
    if (tags.Group.empty()) {
        Message += concat({"Unknown address group tag ", Tag});
        return;
    }
    std::size_t position = 0;
    // Unlike the plan path, this path looks the rule up by code on every call, and FindAddressRule
    // fills in its position.
    const TAddressRule rule = FindAddressRule(Code, position);
    if (!rule) {
        Message += concat({"Unknown address edit ", Code});
        return;
    }
    // Both paths share the group's cached outcomes, so an edit already passed for this group is
    // not run again here.
    runAddressRule(FAddressGroups[addressGroupRun(tags)], rule, position, Code,
                   SpecDescription(Tag), Message);
}

// An address edit judges the group as a whole: its outcome is the same for every tag of the
// group in a run, only the message names the tag's own description.
void TValidationControl::runAddressRule(AddressGroupRun& Group, TAddressRule Rule,
                                        std::size_t Position, std::string_view Code,
                                        std::string_view Desc, std::string& Message) {
    auto& outcome = Group.Outcome[Position];
    // A passed outcome holds for every tag of the group. An unknown or failed outcome runs the
    // rule again, so its message carries this tag's description.
    if (outcome == EditOutcome::Passed)
        return;
    const bool failed = Rule(Group.Values, Code, Desc, Message, false);
    outcome = failed ? EditOutcome::Failed : EditOutcome::Passed;
}

std::size_t TValidationControl::addressGroupRun(const TAddressGroupTags& Tags) {
    for (std::size_t i = 0; i < FAddressGroups.size(); ++i)
        if (FAddressGroups[i].Group == Tags.Group)
            return i;
    AddressGroupRun& group = FAddressGroups.emplace_back();
    group.Group = Tags.Group;
    // Values are read once, when the group is first met; Street is not read separately because
    // Group is the street tag.
    group.Values = {TagValue(Tags.Group), TagValue(Tags.Suburb), TagValue(Tags.State),
                    TagValue(Tags.Postcode), TagValue(Tags.Country)};
    group.Outcome.fill(EditOutcome::Unknown);
    return FAddressGroups.size() - 1;
}

void TValidationControl::CheckV35(const TTagItemDetail& Item, std::string& Message) {
    // An empty value is never a V35 error.
    const bool invalid = !Item.Value.empty() && !V35Tables.IsValidCode(Item.Tag, Item.Value);
    if (invalid)
        AppendMessage(true, false, concat({"V35 - Invalid code provided (", Item.Description, ")"}),
                      Message);
}
