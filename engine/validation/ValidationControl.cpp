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
    Passed = true;
    try {
        CheckMandatoryTags();
        CheckFormats();
        CheckSpecs();
        AfterChecks();
    } catch (const StopRun&) {
        Passed = false;
    }
    if (OnAfterValidate)
        OnAfterValidate(*this);
    return Passed;
}

void TValidationControl::ReportError(std::string_view Code, std::string_view Message,
                                     std::string_view Tag) {
    Errors.push_back(concat({Code, " - ", Message}));
    if (!Code.empty() && Code.front() == 'V')
        Passed = false;
    if (OnValidationError)
        OnValidationError(std::string(Code), std::string(Message), std::string(Tag));
    if (StopAtFirstError && !Passed)
        throw StopRun{};
}

void TValidationControl::ParseTagLines() {
    // What a run remembers belongs to the items parsed before.
    FFirstItems.clear();
    FRuleResults.clear();
    FAddressGroups.clear();
    ::ParseTagLines(TagLines, TagItems, [this](std::string_view Tag, std::string& Description) {
        Description = SpecDescription(Tag);
    });
    FTagTextBuilt = false;
    indexFirstItems();
}

// ---- lookups -------------------------------------------------------------------------------

namespace {

constexpr int NoKey = -1;

// Three upper-case letters as a number below 26^3; NoKey for any other text.
int tagKey(std::string_view Tag) {
    if (Tag.size() != 3)
        return NoKey;
    int key = 0;
    for (char c : Tag) {
        if (c < 'A' || c > 'Z')
            return NoKey;
        key = key * 26 + (c - 'A');
    }
    return key;
}

std::size_t slotOf(int Key, std::size_t Mask) {
    return (static_cast<std::uint32_t>(Key) * 2654435761u >> 8) & Mask;
}

} // namespace

void TValidationControl::indexFirstItems() {
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(TagItems.ItemCount()))
        size *= 2;
    FFirstItems.assign(size, {NoKey, -1});
    for (int i = 0; i < TagItems.ItemCount(); ++i) {
        const int key = tagKey(TagItems.ItemAt(i)->Tag);
        if (key == NoKey)
            continue; // found by a plain search
        for (std::size_t slot = slotOf(key, size - 1);; slot = (slot + 1) & (size - 1)) {
            if (FFirstItems[slot].Key == key)
                break; // a later item of the tag
            if (FFirstItems[slot].Key == NoKey) {
                FFirstItems[slot] = {key, i};
                break;
            }
        }
    }
}

int TValidationControl::firstItemIndex(std::string_view Tag) const {
    const int key = tagKey(Tag);
    if (key == NoKey || FFirstItems.empty())
        return TagItems.IndexOfTag(Tag);
    const std::size_t mask = FFirstItems.size() - 1;
    for (std::size_t slot = slotOf(key, mask);; slot = (slot + 1) & mask) {
        if (FFirstItems[slot].Key == key)
            return FFirstItems[slot].Item;
        if (FFirstItems[slot].Key == NoKey)
            return -1;
    }
}

std::string_view TValidationControl::TagValue(std::string_view Tag) const {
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
    if (!FFirstItems.empty() && firstItemIndex(upper) >= 0)
        return true;
    if (!FTagTextBuilt) {
        FTagText = TagLinesText(TagLines);
        FTagTextBuilt = true;
    }
    return FTagText.find("^" + upper) != std::string::npos;
}

std::string_view TValidationControl::SpecDescription(std::string_view Tag) const {
    const TELSFormSpecDetail* spec = Specs->FindSpec(Tag);
    return spec ? std::string_view(spec->Description) : std::string_view();
}

// ---- the checks ----------------------------------------------------------------------------

void TValidationControl::CheckMandatoryTags() {
    for (int i = 0; i < Specs->SpecCount(); ++i) {
        const TELSFormSpecDetail& spec = *Specs->SpecAt(i);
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
        const TELSFormSpecDetail* spec = Specs->FindSpec(item.Tag);
        if (!spec || item.Value.empty())
            continue;
        message.clear();
        CheckFormat(item.Description, item.Value, spec->Length, spec->DataType, message, true);
        if (!message.empty())
            ReportError("V7", message, item.Tag);
    }
}

void TValidationControl::CheckSpecs() {
    for (int i = 0; i < Specs->SpecCount(); ++i)
        checkEntry(*Specs->SpecAt(i));
}

void TValidationControl::checkEntry(const TELSFormSpecDetail& Spec) {
    const int first = firstItemIndex(Spec.Tag);
    if (first < 0) {
        TTagItemDetail placeholder;
        placeholder.Tag = Spec.Tag;
        placeholder.Description = Spec.Description;
        checkItem(placeholder, Spec);
        return;
    }
    checkItem(*TagItems.ItemAt(first), Spec);
    // Two-line tags: the lines right after the first that carry the same tag.
    for (int j = 1; j < Spec.Occurs; ++j) {
        const int next = first + j;
        if (next >= TagItems.ItemCount())
            break;
        const TTagItemDetail& item = *TagItems.ItemAt(next);
        if (item.Tag == Spec.Tag)
            checkItem(item, Spec);
    }
}

void TValidationControl::checkItem(const TTagItemDetail& Item, const TELSFormSpecDetail& Spec) {
    RunVEdits(Item, Spec.VEdits);
    RunNotes(Item, Spec.Notes);
}

void TValidationControl::RunVEdits(const TTagItemDetail& Item,
                                   const std::vector<std::string>& Codes) {
    if (FRuleResults.size() != VEditRuleCount())
        FRuleResults.assign(VEditRuleCount(), std::nullopt);
    std::string message;
    for (const std::string& entry : Codes) {
        const std::string_view code = TrimBlanks(entry);
        message.clear();
        if (const TCodeRule* rule = FindVEditRule(code)) {
            if (rule->Reads == TRuleInputs::TagValues) {
                // Listed on many entries, such a rule gives the same answer each time in a run.
                auto& result = FRuleResults[VEditRulePosition(rule)];
                if (!result) {
                    result.emplace();
                    rule->Run(*this, Item, code, *result);
                }
                message = *result;
            } else {
                rule->Run(*this, Item, code, message);
            }
        } else {
            message = concat({"Unknown VEdit ", code});
        }
        if (!message.empty())
            ReportError(code, message, Item.Tag);
    }
}

void TValidationControl::RunNotes(const TTagItemDetail& Item,
                                  const std::vector<std::string>& Codes) {
    std::string message;
    for (const std::string& entry : Codes) {
        const std::string_view code = TrimBlanks(entry);
        if (code.empty() || code.front() != 'M')
            continue; // the N notes are not checked
        message.clear();
        if (const TCodeRule* rule = FindNoteRule(code))
            rule->Run(*this, Item, code, message);
        else
            message = concat({"Unknown Note ", code});
        if (!message.empty())
            ReportError(code, message, Item.Tag);
    }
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
    const TAddressRule rule = FindAddressRule(Code, position);
    if (!rule) {
        Message += concat({"Unknown address edit ", Code});
        return;
    }
    // An address edit judges the group as a whole: its outcome is the same for every tag of the
    // group in a run, only the message names the tag's own description.
    AddressGroupRun& group = addressGroupRun(tags);
    auto& outcome = group.Outcome[position];
    if (outcome == EditOutcome::Passed)
        return;
    const bool failed = rule(group.Values, Code, SpecDescription(Tag), Message, false);
    outcome = failed ? EditOutcome::Failed : EditOutcome::Passed;
}

TValidationControl::AddressGroupRun&
TValidationControl::addressGroupRun(const TAddressGroupTags& Tags) {
    for (AddressGroupRun& group : FAddressGroups)
        if (group.Group == Tags.Group)
            return group;
    AddressGroupRun& group = FAddressGroups.emplace_back();
    group.Group = Tags.Group;
    group.Values = {TagValue(Tags.Group), TagValue(Tags.Suburb), TagValue(Tags.State),
                    TagValue(Tags.Postcode), TagValue(Tags.Country)};
    group.Outcome.fill(EditOutcome::Unknown);
    return group;
}

void TValidationControl::CheckV35(const TTagItemDetail& Item, std::string& Message) {
    const bool invalid = !Item.Value.empty() && !V35Tables.IsValidCode(Item.Tag, Item.Value);
    if (invalid)
        AppendMessage(true, false, concat({"V35 - Invalid code provided (", Item.Description, ")"}),
                      Message);
}
