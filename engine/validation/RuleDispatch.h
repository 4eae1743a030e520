#pragma once

#include "engine/store/TagItemDetail.h"
#include "engine/validation/AddressRules.h"

#include <cstddef>
#include <string>
#include <string_view>

class TValidationControl;

// The dispatch from the ATO's V-edit and note codes to the rules that check them: one table per
// kind of code, each entry the code, the routine that gathers the rule's inputs from the driver
// and runs it, and what the rule reads.

// Gathers a rule's inputs (the item, tag values, the test flag) and runs it; a failing rule
// appends its message.
using TRuleRoutine = void (*)(TValidationControl& Driver, const TTagItemDetail& Item,
                              std::string_view Code, std::string& Message);

// What a rule reads, which tells whether its result may be reused within a run.
enum class TRuleInputs {
    Item,      // the item checked (its value, tag or description): evaluated for every item
    TagValues, // only tag values and the test flag, fixed for a run: evaluated once per run
    // An address edit: judges the item's address group as a whole, so its outcome is the same
    // for every tag of the group in a run (CheckAddressEdit).
    AddressGroup,
};

struct TCodeRule {
    std::string_view Code;
    TRuleRoutine Run;
    TRuleInputs Reads = TRuleInputs::Item;
};

// The rule of a V-edit code, or null for a code the system does not know.
const TCodeRule* FindVEditRule(std::string_view Code);
// The position of a V-edit rule in its table, below VEditRuleCount().
std::size_t VEditRulePosition(const TCodeRule* Rule);
std::size_t VEditRuleCount();

// The rule of a note code, or null for a code the system does not know.
const TCodeRule* FindNoteRule(std::string_view Code);

// The address edits V210A to V210K.
using TAddressRule = bool (*)(const TAddressValues& Address, std::string_view Code,
                              std::string_view Desc, std::string& Message, bool AddCR);
constexpr std::size_t AddressRuleCount = 9;
// The rule of an address edit code and its position below AddressRuleCount, or null.
TAddressRule FindAddressRule(std::string_view Code, std::size_t& Position);
