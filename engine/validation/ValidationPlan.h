#pragma once

#include "engine/tables/ELSFormSpecList.h"
#include "engine/tables/TagKeyIndex.h"
#include "engine/validation/RuleDispatch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A form's ELS tag table made ready for validation runs: for each entry, its V-edit and note
// codes trimmed and their rules found. A run then only follows the steps, however many forms it
// is used for; the table's texts are looked at once, when the plan is built.
//
// A plan keeps the entries it was built from alive and unchanged (SharedEntries); IsFor tells
// whether a table still has those entries.
class TValidationPlan {
public:
    // How a step is run.
    enum class TStepKind : std::uint8_t {
        Rule,         // the rule's routine, for every item
        OncePerRun,   // the rule reads only values fixed for a run: one result per run
        AddressEdit,  // the address rule at Position, one outcome per address group and run
        UnknownVEdit, // no rule: reported as "Unknown VEdit CODE"
        UnknownNote,  // no rule: reported as "Unknown Note CODE"
    };

    struct TStep {
        std::string_view Code; // trimmed
        TStepKind Kind = TStepKind::Rule;
        const TCodeRule* Rule = nullptr;
        // OncePerRun: the rule's VEditRulePosition; AddressEdit: the address rule's position.
        std::size_t Position = 0;
        TAddressRule AddressRule = nullptr;
    };

    struct TEntry {
        const TELSFormSpecDetail* Spec = nullptr;
        // The description the table gives the entry's tag (that of its first entry), for the
        // address edits' messages.
        std::string_view TagDescription;
        std::span<const TStep> VEdits;
        std::span<const TStep> Notes; // the M notes only: the N notes are not checked
    };

    explicit TValidationPlan(const TELSFormSpecList& Specs);
    TValidationPlan(const TValidationPlan&) = delete;
    TValidationPlan& operator=(const TValidationPlan&) = delete;

    bool IsFor(const TELSFormSpecList& Specs) const {
        return Specs.EntriesIdentity() == FEntries.get();
    }
    std::span<const TEntry> Entries() const { return FPlan; }

    // The tag keys of the table's index (engine/tables/TagKeyIndex.h).
    static constexpr int NoKey = NoTagKey;
    static int TagKey(std::string_view Tag) { return ::TagKey(Tag); }

    // The first entry of the tag with this key, or null: what the table's FindSpec gives, from
    // an index small enough to stay in the processor's cache.
    const TELSFormSpecDetail* FindSpecOfKey(int Key) const { return FSpecIndex.Find(Key, nullptr); }

    // The step of one V-edit code, already trimmed.
    static TStep VEditStep(std::string_view Code);
    // The step of one note code, already trimmed; none for a code that is not checked.
    static std::optional<TStep> NoteStep(std::string_view Code);

private:
    void indexSpecs(const TELSFormSpecList& Specs);
    std::shared_ptr<const void> FEntries;
    TTagKeyIndex<const TELSFormSpecDetail*> FSpecIndex;
    std::string FCodes; // the texts the steps' codes view
    std::vector<TStep> FSteps;
    std::vector<TEntry> FPlan;
};
