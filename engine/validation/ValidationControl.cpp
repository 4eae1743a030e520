#include "validation/ValidationControl.h"

#include "store/ELSFile.h"
#include "store/TagLineParser.h"
#include "store/TextUtils.h"
#include "validation/AddressRules.h"
#include "validation/FormatChecks.h"
#include "validation/IdentifierChecks.h"
#include "validation/NameRules.h"
#include "validation/RequestRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// Thrown by ReportError to end a run at the first V error; Validate catches it.
struct StopRun {};

// ---- the dispatch from V-edit and note codes to their rules --------------------------------

using Rule = void (*)(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view Code,
                      std::string& Message);

// How a rule's result may be reused within a run.
enum class Inputs {
    Item,      // the item checked (its value, tag or description): evaluated for every item
    TagValues, // only tag values and the test flag, fixed for a run: evaluated once per run
};

struct CodeRule {
    std::string_view Code;
    Rule Run;
    Inputs Reads = Inputs::Item;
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
    {"V41A", onTitleAndSex<CheckV41A>, Inputs::TagValues},
    {"V41B", onTitleAndSex<CheckV41B>, Inputs::TagValues},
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
    {"V301D", firstNameRequired, Inputs::TagValues},
    {"V1128A", onTagValues<CheckV1128A>, Inputs::TagValues},
    {"V1132", onTagValues<CheckV1132>, Inputs::TagValues},
    {"V1133", onTagValues<CheckV1133>, Inputs::TagValues},
    {"V1136", onTagValues<CheckV1136>, Inputs::TagValues},
    {"V1141", onTagValues<CheckV1141>, Inputs::TagValues},
    {"V1200", onValue<CheckV1200>},
    {"V1203", onTestFlagAndValue<CheckV1203>},
    {"V1204", onTestFlagAndValue<CheckV1204>},
    {"V1211", agentNumberKind, Inputs::TagValues},
    {"V1212", onValueAndDescription<CheckV1212>},
    {"V1215", onValue<CheckV1215>},
    {"V1216", onValue<CheckV1216>},
    {"V1217", onValueAndDescription<CheckV1217>},
    {"V1924A", onTagValues<CheckV1924A>, Inputs::TagValues},
    {"V1924B", onTagValues<CheckV1924B>, Inputs::TagValues},
    {"V1924C", onTagValues<CheckV1924C>, Inputs::TagValues},
    {"V1924D", onTagValues<CheckV1924D>, Inputs::TagValues},
    {"V1924E", onTagValues<CheckV1924E>, Inputs::TagValues},
    {"V1924F", onTagValues<CheckV1924F>, Inputs::TagValues},
    {"V1924G", onTagValues<CheckV1924G>, Inputs::TagValues},
    {"V1925A", onTagValues<CheckV1925A>, Inputs::TagValues},
    {"V1925B", onTagValues<CheckV1925B>, Inputs::TagValues},
    {"V1925C", onTagValues<CheckV1925C>, Inputs::TagValues},
    {"V1925D", onTagValues<CheckV1925D>, Inputs::TagValues},
    {"V1925E", onTagValues<CheckV1925E>, Inputs::TagValues},
    {"V1925F", onTagValues<CheckV1925F>, Inputs::TagValues},
    {"V1926A", onTagValues<CheckV1926A>, Inputs::TagValues},
    {"V1926B", onTagValues<CheckV1926B>, Inputs::TagValues},
    {"V1927A", onTagValues<CheckV1927A>, Inputs::TagValues},
    {"V1927B", onTagValues<CheckV1927B>, Inputs::TagValues},
    {"V1928A", onTagValues<CheckV1928A>, Inputs::TagValues},
    {"V1928B", onTagValues<CheckV1928B>, Inputs::TagValues},
    {"V1932", onTagValues<CheckV1932>, Inputs::TagValues},
    {"V1933A", onTagValues<CheckV1933A>, Inputs::TagValues},
    {"V1933B", onTagValues<CheckV1933B>, Inputs::TagValues},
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

// The address rule of a code: the V210 codes differ in their last letter only.
const std::pair<std::string_view, AddressRule>* findAddressRule(std::string_view Code) {
    constexpr std::string_view Letters = "ABCDEFGHK";
    static_assert(Letters.size() == std::size(AddressRules));
    const bool shaped = Code.size() == 5 && Code.starts_with("V210");
    const auto letter = shaped ? Letters.find(Code.back()) : std::string_view::npos;
    return letter == std::string_view::npos ? std::end(AddressRules) : &AddressRules[letter];
}

// A table of rules by code, indexed once per process. Codes are at most eight characters, so
// each packs exactly into one 64-bit key, found in a small open-addressing table.
class RuleIndex {
public:
    template <std::size_t N> explicit RuleIndex(const CodeRule (&Rules)[N]) : FRules(Rules) {
        static_assert(2 * N <= SlotCount);
        for (std::size_t i = 0; i < N; ++i) {
            const std::uint64_t key = *pack(Rules[i].Code);
            std::size_t slot = slotOf(key);
            while (FSlots[slot].Key != 0)
                slot = (slot + 1) % SlotCount;
            FSlots[slot] = {key, static_cast<int>(i)};
        }
    }

    // The rule of Code, or null for a code outside the table.
    const CodeRule* find(std::string_view Code) const {
        const auto key = pack(Code);
        if (!key)
            return nullptr;
        for (std::size_t slot = slotOf(*key);; slot = (slot + 1) % SlotCount) {
            if (FSlots[slot].Key == *key)
                return &FRules[FSlots[slot].Rule];
            if (FSlots[slot].Key == 0)
                return nullptr;
        }
    }

    int position(const CodeRule* Rule) const { return static_cast<int>(Rule - FRules); }

private:
    static constexpr std::size_t SlotCount = 256;

    // The code's bytes with its length in the highest byte; none for an empty code or one of
    // eight characters or more.
    static std::optional<std::uint64_t> pack(std::string_view Code) {
        if (Code.empty() || Code.size() >= sizeof(std::uint64_t))
            return std::nullopt;
        std::uint64_t key = 0;
        std::memcpy(&key, Code.data(), Code.size());
        return key | static_cast<std::uint64_t>(Code.size()) << 56;
    }
    static std::size_t slotOf(std::uint64_t Key) {
        return static_cast<std::size_t>((Key * 0x9E3779B97F4A7C15ull) >> 56) % SlotCount;
    }

    struct Slot {
        std::uint64_t Key = 0;
        int Rule = 0;
    };
    const CodeRule* FRules;
    std::array<Slot, SlotCount> FSlots{};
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
    // A tag that has an item was read from "^" and the tag; otherwise search the text.
    if (!FFirstItems.empty() && firstItemIndex(UpperCase(Tag)) >= 0)
        return true;
    if (!FTagTextBuilt) {
        FTagText = TagLinesText(TagLines);
        FTagTextBuilt = true;
    }
    return FTagText.find("^" + UpperCase(Tag)) != std::string::npos;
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
    const RuleIndex& index = vEditIndex();
    if (FRuleResults.size() != std::size(VEditRules))
        FRuleResults.assign(std::size(VEditRules), std::nullopt);
    std::string message;
    for (const std::string& entry : Codes) {
        const std::string_view code = TrimBlanks(entry);
        message.clear();
        if (const CodeRule* rule = index.find(code)) {
            if (rule->Reads == Inputs::TagValues) {
                // Listed on many entries, such a rule gives the same answer each time in a run.
                auto& result = FRuleResults[static_cast<std::size_t>(index.position(rule))];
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
        if (const CodeRule* rule = noteIndex().find(code))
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
    const auto rule = findAddressRule(Code);
    if (rule == std::end(AddressRules)) {
        Message += concat({"Unknown address edit ", Code});
        return;
    }
    // An address edit judges the group as a whole: its outcome is the same for every tag of the
    // group in a run, only the message names the tag's own description.
    AddressGroupRun& group = addressGroupRun(tags);
    auto& outcome = group.Outcome[static_cast<std::size_t>(rule - std::begin(AddressRules))];
    if (outcome == EditOutcome::Passed)
        return;
    const bool failed = rule->second(group.Values, Code, SpecDescription(Tag), Message, false);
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
