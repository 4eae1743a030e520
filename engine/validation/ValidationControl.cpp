#include "validation/ValidationControl.h"

#include "store/ELSFile.h"
#include "store/TagLineParser.h"
#include "store/TextUtils.h"
#include "validation/AddressRules.h"
#include "validation/FormatChecks.h"
#include "validation/IdentifierChecks.h"
#include "validation/NameRules.h"
#include "validation/RequestRules.h"

#include <array>
#include <unordered_map>

namespace {

// Thrown by ReportError to end a run at the first V error; Validate catches it.
struct StopRun {};

// ---- the dispatch from V-edit and note codes to their rules --------------------------------

using Rule = void (*)(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view Code,
                      std::string& Message);

struct CodeRule {
    std::string_view Code;
    Rule Run;
};

// Shapes of rule routines, by what they judge.
template <bool (*Check)(std::string_view, std::string&, bool)>
void onValue(TValidationControl&, const TTagItemDetail& Item, std::string_view,
             std::string& Message) {
    Check(Item.Value, Message, false);
}

template <bool (*Check)(std::string_view, std::string_view, std::string&, bool)>
void onValueAndDescription(TValidationControl&, const TTagItemDetail& Item, std::string_view,
                           std::string& Message) {
    Check(Item.Value, Item.Description, Message, false);
}

template <bool (*Check)(bool, std::string_view, std::string&, bool)>
void onTestFlagAndValue(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view,
                        std::string& Message) {
    Check(Driver.TestReturn, Item.Value, Message, false);
}

template <bool (*Check)(const TTagValueSource&, std::string&, bool)>
void onTagValues(TValidationControl& Driver, const TTagItemDetail&, std::string_view,
                 std::string& Message) {
    Check(Driver, Message, false);
}

// The title edits end their message with a carriage return.
template <bool (*Check)(std::string_view, std::string_view, std::string&, bool)>
void onTitleAndSex(TValidationControl& Driver, const TTagItemDetail&, std::string_view,
                   std::string& Message) {
    Check(Driver.TagValue("ABE"), Driver.TagValue("ABD"), Message, true);
}

void firstNameRequired(TValidationControl& Driver, const TTagItemDetail&, std::string_view,
                       std::string& Message) {
    CheckV301D(Driver.TagValue("ABG"), Driver.TagValue("BBB"), Message, false);
}

void agentNumberKind(TValidationControl& Driver, const TTagItemDetail&, std::string_view,
                     std::string& Message) {
    CheckV1211(Driver.TestReturn, Driver.TagValue("AAE"), Message, false);
}

void codeTable(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view,
               std::string& Message) {
    Driver.CheckV35(Item, Message);
}

void addressEdit(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view Code,
                 std::string& Message) {
    Driver.CheckAddressEdit(Code, Item.Tag, Message);
}

void skipEdit(TValidationControl& Driver, const TTagItemDetail&, std::string_view, std::string&) {
    Driver.SkipEdit();
}

constexpr CodeRule VEditRules[] = {
    {"V20", onValue<CheckV20>},
    {"V21", onValue<CheckV21>},
    {"V35", codeTable},
    {"V41A", onTitleAndSex<CheckV41A>},
    {"V41B", onTitleAndSex<CheckV41B>},
    {"V77", skipEdit},
    {"V85", skipEdit},
    {"V112A", skipEdit},
    {"V112B", skipEdit},
    {"V113", skipEdit},
    {"V133", skipEdit},
    {"V145", skipEdit},
    {"V964", skipEdit},
    {"V137A", onValueAndDescription<CheckV137A>},
    {"V137B", onValueAndDescription<CheckV137B>},
    {"V137C", onValueAndDescription<CheckV137C>},
    {"V137D", onValueAndDescription<CheckV137D>},
    {"V137E", onValueAndDescription<CheckV137E>},
    {"V138A", onValueAndDescription<CheckV138A>},
    {"V138B", onValueAndDescription<CheckV138B>},
    {"V138C", onValueAndDescription<CheckV138C>},
    {"V139", onValueAndDescription<CheckV139>},
    {"V140", onValueAndDescription<CheckV137A>}, // one rule with V137A
    {"V141", onValueAndDescription<CheckV141>},
    {"V210A", addressEdit},
    {"V210B", addressEdit},
    {"V210C", addressEdit},
    {"V210D", addressEdit},
    {"V210E", addressEdit},
    {"V210F", addressEdit},
    {"V210G", addressEdit},
    {"V210H", addressEdit},
    {"V210K", addressEdit},
    {"V301D", firstNameRequired},
    {"V1128A", onTagValues<CheckV1128A>},
    {"V1132", onTagValues<CheckV1132>},
    {"V1133", onTagValues<CheckV1133>},
    {"V1136", onTagValues<CheckV1136>},
    {"V1141", onTagValues<CheckV1141>},
    {"V1200", onValue<CheckV1200>},
    {"V1203", onTestFlagAndValue<CheckV1203>},
    {"V1204", onTestFlagAndValue<CheckV1204>},
    {"V1211", agentNumberKind},
    {"V1212", onValueAndDescription<CheckV1212>},
    {"V1215", onValue<CheckV1215>},
    {"V1216", onValue<CheckV1216>},
    {"V1217", onValueAndDescription<CheckV1217>},
    {"V1924A", onTagValues<CheckV1924A>},
    {"V1924B", onTagValues<CheckV1924B>},
    {"V1924C", onTagValues<CheckV1924C>},
    {"V1924D", onTagValues<CheckV1924D>},
    {"V1924E", onTagValues<CheckV1924E>},
    {"V1924F", onTagValues<CheckV1924F>},
    {"V1924G", onTagValues<CheckV1924G>},
    {"V1925A", onTagValues<CheckV1925A>},
    {"V1925B", onTagValues<CheckV1925B>},
    {"V1925C", onTagValues<CheckV1925C>},
    {"V1925D", onTagValues<CheckV1925D>},
    {"V1925E", onTagValues<CheckV1925E>},
    {"V1925F", onTagValues<CheckV1925F>},
    {"V1926A", onTagValues<CheckV1926A>},
    {"V1926B", onTagValues<CheckV1926B>},
    {"V1927A", onTagValues<CheckV1927A>},
    {"V1927B", onTagValues<CheckV1927B>},
    {"V1928A", onTagValues<CheckV1928A>},
    {"V1928B", onTagValues<CheckV1928B>},
    {"V1932", onTagValues<CheckV1932>},
    {"V1933A", onTagValues<CheckV1933A>},
    {"V1933B", onTagValues<CheckV1933B>},
};

void familyAndFirstName(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view,
                        std::string& Message) {
    TNameGroupTags group;
    Driver.GetNameGroup(Item.Tag, group);
    const std::string_view family =
        group.FamilyName.empty() ? "" : Driver.TagValue(group.FamilyName);
    const std::string_view first = group.FirstName.empty() ? "" : Driver.TagValue(group.FirstName);
    CheckM505(family, first, Item.Description, Message, false);
}

void wordsSplitBetweenLines(TValidationControl& Driver, const TTagItemDetail& Item,
                            std::string_view, std::string& Message) {
    const TTagItemDetail* next = Driver.TagItems.NextItem(&Item);
    if (next && next->Tag == Item.Tag)
        CheckM506(Item.Value, next->Value, Item.Description, Message, false);
}

constexpr CodeRule NoteRules[] = {
    {"M501", onValueAndDescription<CheckM501>}, {"M502", onValueAndDescription<CheckM502>},
    {"M503", onValueAndDescription<CheckM503>}, {"M505", familyAndFirstName},
    {"M506", wordsSplitBetweenLines},           {"M517", skipEdit},
};

using AddressRule = bool (*)(const TAddressValues&, std::string_view, std::string_view,
                             std::string&, bool);

constexpr std::pair<std::string_view, AddressRule> AddressRules[] = {
    {"V210A", CheckV210A}, {"V210B", CheckV210B}, {"V210C", CheckV210C},
    {"V210D", CheckV210D}, {"V210E", CheckV210E}, {"V210F", CheckV210F},
    {"V210G", CheckV210G}, {"V210H", CheckV210H}, {"V210K", CheckV210K},
};

// A table of rules by code, indexed once per process.
class RuleIndex {
public:
    template <std::size_t N> explicit RuleIndex(const CodeRule (&Rules)[N]) {
        for (const CodeRule& rule : Rules)
            FRules.emplace(rule.Code, rule.Run);
    }
    Rule find(std::string_view Code) const {
        auto it = FRules.find(Code);
        return it == FRules.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, Rule> FRules;
};

const RuleIndex& vEditIndex() {
    static const RuleIndex index(VEditRules);
    return index;
}

const RuleIndex& noteIndex() {
    static const RuleIndex index(NoteRules);
    return index;
}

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
    FTagText.clear();
    FFirstItemOfSpec.assign(static_cast<std::size_t>(Specs->SpecCount()), -1);
    ::ParseTagLines(TagLines, TagItems,
                    [this](std::string_view Tag) { return std::string(SpecDescription(Tag)); });
    FTagText = TagLinesText(TagLines);
    for (int i = 0; i < TagItems.ItemCount(); ++i) {
        const int spec = Specs->IndexOfTag(TagItems.ItemAt(i)->Tag);
        if (spec >= 0 && FFirstItemOfSpec[static_cast<std::size_t>(spec)] < 0)
            FFirstItemOfSpec[static_cast<std::size_t>(spec)] = i;
    }
}

// ---- lookups -------------------------------------------------------------------------------

int TValidationControl::firstItemIndex(std::string_view Tag) const {
    // Every item of a tag maps to the same (first) table entry of that tag, so the first item
    // recorded for the entry is the first item of the tag.
    const int spec = Specs->IndexOfTag(Tag);
    if (spec >= 0 && static_cast<std::size_t>(spec) < FFirstItemOfSpec.size())
        return FFirstItemOfSpec[static_cast<std::size_t>(spec)];
    return TagItems.IndexOfTag(Tag);
}

std::string_view TValidationControl::TagValue(std::string_view Tag) const {
    const int index = firstItemIndex(UpperCase(Tag));
    return index < 0 ? std::string_view() : std::string_view(TagItems.ItemAt(index)->Value);
}

bool TValidationControl::TagInTagLines(std::string_view Tag) const {
    const std::string needle = "^" + UpperCase(Tag);
    return (FTagText.empty() ? TagLinesText(TagLines) : FTagText).find(needle) != std::string::npos;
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
    std::string message;
    for (const std::string& entry : Codes) {
        const std::string_view code = TrimBlanks(entry);
        message.clear();
        if (Rule rule = vEditIndex().find(code))
            rule(*this, Item, code, message);
        else
            message = concat({"Unknown VEdit ", code});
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
        if (Rule rule = noteIndex().find(code))
            rule(*this, Item, code, message);
        else
            message = concat({"Unknown Note ", code});
        if (!message.empty())
            ReportError(code, message, Item.Tag);
    }
}

void TValidationControl::CheckAddressEdit(std::string_view Code, std::string_view Tag,
                                          std::string& Message) {
    TAddressGroupTags group;
    GetAddressGroup(Tag, group);
    if (group.Group.empty()) {
        Message += concat({"Unknown address group tag ", Tag});
        return;
    }
    const TAddressValues address{TagValue(group.Group), TagValue(group.Suburb),
                                 TagValue(group.State), TagValue(group.Postcode),
                                 TagValue(group.Country)};
    for (const auto& [code, rule] : AddressRules)
        if (code == Code) {
            rule(address, Code, SpecDescription(Tag), Message, false);
            return;
        }
    Message += concat({"Unknown address edit ", Code});
}

void TValidationControl::CheckV35(const TTagItemDetail& Item, std::string& Message) {
    const bool invalid = !Item.Value.empty() && !V35Tables.IsValidCode(Item.Tag, Item.Value);
    if (invalid)
        AppendMessage(true, false, concat({"V35 - Invalid code provided (", Item.Description, ")"}),
                      Message);
}
