/*
 * Maps V-edit and note codes to the routines that check them. Each entry pairs a code with an
 * adapter that pulls the rule's inputs from the driver (the item's value or description, named tag
 * values, the test-return flag) and calls the rule. RuleIndex hashes both code tables at compile
 * time for FindVEditRule and FindNoteRule. Address edits are found separately, by the last letter
 * of a five-character V210 code.
 */
#include "engine/validation/RuleDispatch.h"

#include "engine/validation/IdentifierChecks.h"
#include "engine/validation/NameRules.h"
#include "engine/validation/RequestRules.h"
#include "engine/validation/ValidationControl.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

// Shapes of rule routines, by what they judge.
template <bool (*Check)(std::string_view, std::string&, bool)>
void onValue(TValidationControl&, const TTagItemDetail& Item, std::string_view,
             std::string& Message) {
    // The rule's true-on-failure result is dropped here and in every adapter below; the driver
    // sees a failure only as text appended to Message.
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
    // The driver itself is the TTagValueSource, so the rule reads whatever tags it needs; the item
    // is ignored, which is why these entries are marked TagValues.
    Check(Driver, Message, false);
}

// The title edits end their message with a carriage return.
template <bool (*Check)(std::string_view, std::string_view, std::string&, bool)>
void onTitleAndSex(TValidationControl& Driver, const TTagItemDetail&, std::string_view,
                   std::string& Message) {
    // Reads ABE then ABD whatever the item is; this is the only adapter here that passes AddCR
    // true.
    Check(Driver.TagValue("ABE"), Driver.TagValue("ABD"), Message, true);
}

void firstNameRequired(TValidationControl& Driver, const TTagItemDetail&, std::string_view,
                       std::string& Message) {
    CheckV301D(Driver.TagValue("ABG"), Driver.TagValue("BBB"), Message, false);
}

void agentNumberKind(TValidationControl& Driver, const TTagItemDetail&, std::string_view,
                     std::string& Message) {
    // Like onTestFlagAndValue, but the value is AAE's tag value rather than the item's, so the
    // result does not depend on which item triggered it.
    CheckV1211(Driver.TestReturn, Driver.TagValue("AAE"), Message, false);
}

void codeTable(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view,
               std::string& Message) {
    Driver.CheckV35(Item, Message);
}

void addressEdit(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view Code,
                 std::string& Message) {
    // Unlike the other adapters this one forwards the code, since all nine V210 entries share this
    // routine.
    Driver.CheckAddressEdit(Code, Item.Tag, Message);
}

void skipEdit(TValidationControl& Driver, const TTagItemDetail&, std::string_view, std::string&) {
    Driver.SkipEdit();
}

// Entry order fixes each rule's VEditRulePosition, so inserting or removing an entry shifts the
// positions of all entries after it; RuleIndex allows at most 128 entries here.
constexpr TCodeRule VEditRules[] = {
    {"V20", onValue<CheckV20>},
    {"V21", onValue<CheckV21>},
    {"V35", codeTable},
    {"V41A", onTitleAndSex<CheckV41A>, TRuleInputs::TagValues},
    {"V41B", onTitleAndSex<CheckV41B>, TRuleInputs::TagValues},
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
    {"V210A", addressEdit, TRuleInputs::AddressGroup},
    {"V210B", addressEdit, TRuleInputs::AddressGroup},
    {"V210C", addressEdit, TRuleInputs::AddressGroup},
    {"V210D", addressEdit, TRuleInputs::AddressGroup},
    {"V210E", addressEdit, TRuleInputs::AddressGroup},
    {"V210F", addressEdit, TRuleInputs::AddressGroup},
    {"V210G", addressEdit, TRuleInputs::AddressGroup},
    {"V210H", addressEdit, TRuleInputs::AddressGroup},
    {"V210K", addressEdit, TRuleInputs::AddressGroup},
    {"V301D", firstNameRequired, TRuleInputs::TagValues},
    {"V1128A", onTagValues<CheckV1128A>, TRuleInputs::TagValues},
    {"V1132", onTagValues<CheckV1132>, TRuleInputs::TagValues},
    {"V1133", onTagValues<CheckV1133>, TRuleInputs::TagValues},
    {"V1136", onTagValues<CheckV1136>, TRuleInputs::TagValues},
    {"V1141", onTagValues<CheckV1141>, TRuleInputs::TagValues},
    {"V1200", onValue<CheckV1200>},
    {"V1203", onTestFlagAndValue<CheckV1203>},
    {"V1204", onTestFlagAndValue<CheckV1204>},
    {"V1211", agentNumberKind, TRuleInputs::TagValues},
    {"V1212", onValueAndDescription<CheckV1212>},
    {"V1215", onValue<CheckV1215>},
    {"V1216", onValue<CheckV1216>},
    {"V1217", onValueAndDescription<CheckV1217>},
    {"V1924A", onTagValues<CheckV1924A>, TRuleInputs::TagValues},
    {"V1924B", onTagValues<CheckV1924B>, TRuleInputs::TagValues},
    {"V1924C", onTagValues<CheckV1924C>, TRuleInputs::TagValues},
    {"V1924D", onTagValues<CheckV1924D>, TRuleInputs::TagValues},
    {"V1924E", onTagValues<CheckV1924E>, TRuleInputs::TagValues},
    {"V1924F", onTagValues<CheckV1924F>, TRuleInputs::TagValues},
    {"V1924G", onTagValues<CheckV1924G>, TRuleInputs::TagValues},
    {"V1925A", onTagValues<CheckV1925A>, TRuleInputs::TagValues},
    {"V1925B", onTagValues<CheckV1925B>, TRuleInputs::TagValues},
    {"V1925C", onTagValues<CheckV1925C>, TRuleInputs::TagValues},
    {"V1925D", onTagValues<CheckV1925D>, TRuleInputs::TagValues},
    {"V1925E", onTagValues<CheckV1925E>, TRuleInputs::TagValues},
    {"V1925F", onTagValues<CheckV1925F>, TRuleInputs::TagValues},
    {"V1926A", onTagValues<CheckV1926A>, TRuleInputs::TagValues},
    {"V1926B", onTagValues<CheckV1926B>, TRuleInputs::TagValues},
    {"V1927A", onTagValues<CheckV1927A>, TRuleInputs::TagValues},
    {"V1927B", onTagValues<CheckV1927B>, TRuleInputs::TagValues},
    {"V1928A", onTagValues<CheckV1928A>, TRuleInputs::TagValues},
    {"V1928B", onTagValues<CheckV1928B>, TRuleInputs::TagValues},
    {"V1932", onTagValues<CheckV1932>, TRuleInputs::TagValues},
    {"V1933A", onTagValues<CheckV1933A>, TRuleInputs::TagValues},
    {"V1933B", onTagValues<CheckV1933B>, TRuleInputs::TagValues},
};

void familyAndFirstName(TValidationControl& Driver, const TTagItemDetail& Item, std::string_view,
                        std::string& Message) {
    TNameGroupTags group;
    // GetNameGroup names the family-name and first-name tags for the item's tag; a name it leaves
    // empty is read as an empty value rather than looked up.
    Driver.GetNameGroup(Item.Tag, group);
    const std::string_view family =
        group.FamilyName.empty() ? "" : Driver.TagValue(group.FamilyName);
    const std::string_view first = group.FirstName.empty() ? "" : Driver.TagValue(group.FirstName);
    CheckM505(family, first, Item.Description, Message, false);
}

void wordsSplitBetweenLines(TValidationControl& Driver, const TTagItemDetail& Item,
                            std::string_view, std::string& Message) {
    // The pair is checked only when the following item exists and carries the same tag, so the
    // last item, or one followed by a different tag, produces no M506 message.
    const TTagItemDetail* next = Driver.TagItems.NextItem(&Item);
    if (next && next->Tag == Item.Tag)
        CheckM506(Item.Value, next->Value, Item.Description, Message, false);
}

constexpr TCodeRule NoteRules[] = {
    {"M501", onValueAndDescription<CheckM501>}, {"M502", onValueAndDescription<CheckM502>},
    {"M503", onValueAndDescription<CheckM503>}, {"M505", familyAndFirstName},
    {"M506", wordsSplitBetweenLines},           {"M517", skipEdit},
};

constexpr TAddressRule AddressRules[] = {
    CheckV210A, CheckV210B, CheckV210C, CheckV210D, CheckV210E,
    CheckV210F, CheckV210G, CheckV210H, CheckV210K,
};
// The V210 codes differ in their last letter only, in the order of the table above.
constexpr std::string_view AddressRuleLetters = "ABCDEFGHK";
// A tenth address edit needs a new letter here, a new AddressRules entry and a larger
// AddressRuleCount, or the build stops.
static_assert(AddressRuleLetters.size() == AddressRuleCount &&
              std::size(AddressRules) == AddressRuleCount);

// A table of rules by code, indexed once per process. Codes are at most eight characters, so
// each packs exactly into one 64-bit key, found in a small open-addressing table.
class RuleIndex {
public:
    // Inserts each code by linear probing from its hashed slot; pack gives a key only for codes of
    // one to seven characters, as all codes in these tables are.
    template <std::size_t N>
    constexpr explicit RuleIndex(const TCodeRule (&Rules)[N]) : FRules(Rules) {
        // At most half the slots fill, so every probe sequence meets an empty slot and the search
        // in find always ends.
        static_assert(2 * N <= SlotCount);
        for (std::size_t i = 0; i < N; ++i) {
            const std::uint64_t key = *pack(Rules[i].Code);
            std::size_t slot = slotOf(key);
            // Key 0 marks an empty slot; pack never yields 0 because the code's length, 1 to 7,
            // sits in the key's top used byte.
            while (FSlots[slot].Key != 0)
                slot = (slot + 1) % SlotCount;
            FSlots[slot] = {key, static_cast<int>(i)};
        }
    }

    // The rule of Code, or null for a code outside the table.
    constexpr const TCodeRule* find(std::string_view Code) const {
        const auto key = pack(Code);
        if (!key)
            return nullptr;
        // Probes exactly as the constructor inserted: a match returns the rule, and an empty slot
        // ends the search, since the key would have been placed there.
        for (std::size_t slot = slotOf(*key);; slot = (slot + 1) % SlotCount) {
            if (FSlots[slot].Key == *key)
                return &FRules[FSlots[slot].Rule];
            if (FSlots[slot].Key == 0)
                return nullptr;
        }
    }

    constexpr std::size_t position(const TCodeRule* Rule) const {
        // Rule must point into this index's own array, as every rule returned by find does.
        return static_cast<std::size_t>(Rule - FRules);
    }

private:
    static constexpr std::size_t SlotCount = 256;

    // The code's length followed by its bytes; none for an empty code or one of
    // eight characters or more.
    static constexpr std::optional<std::uint64_t> pack(std::string_view Code) {
        // A length of eight would need 72 bits for the length byte plus the code bytes, so such
        // codes have no key.
        if (Code.empty() || Code.size() >= sizeof(std::uint64_t))
            return std::nullopt;
        // For "V20": 3, then 0x356, 0x35632, 0x3563230; the leading length keeps codes of
        // different lengths apart.
        std::uint64_t key = Code.size();
        for (char c : Code)
            key = key << 8 | static_cast<unsigned char>(c);
        return key;
    }
    static constexpr std::size_t slotOf(std::uint64_t Key) {
        // Multiplies by the 64-bit golden-ratio constant and keeps the product's top eight bits, a
        // slot from 0 to 255.
        return static_cast<std::size_t>((Key * 0x9E3779B97F4A7C15ull) >> 56) % SlotCount;
    }

    struct Slot {
        std::uint64_t Key = 0;
        int Rule = 0;
    };
    const TCodeRule* FRules;
    std::array<Slot, SlotCount> FSlots{};
};

// Built by the compiler: no work and no guard at run time.
constexpr RuleIndex VEditIndex(VEditRules);
// Both indexes are constexpr, so a table that breaks the constructor's static_assert fails the
// build.
constexpr RuleIndex NoteIndex(NoteRules);

} // namespace

const TCodeRule* FindVEditRule(std::string_view Code) {
    return VEditIndex.find(Code);
}

std::size_t VEditRulePosition(const TCodeRule* Rule) {
    return VEditIndex.position(Rule);
}

std::size_t VEditRuleCount() {
    return std::size(VEditRules);
}

const TCodeRule* FindNoteRule(std::string_view Code) {
    return NoteIndex.find(Code);
}

TAddressRule FindAddressRule(std::string_view Code, std::size_t& Position) {
    // Only a five-character code starting with V210 is looked up, by its last letter: V210K gives
    // position 8 and CheckV210K, while V210I or V2100 give npos and null.
    const bool shaped = Code.size() == 5 && Code.starts_with("V210");
    // Position is written on every call, with npos on failure.
    Position = shaped ? AddressRuleLetters.find(Code.back()) : std::string_view::npos;
    return Position == std::string_view::npos ? nullptr : AddressRules[Position];
}
