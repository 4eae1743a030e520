/*
 * Builds a plan from a form's tag table. Each entry's V-edit codes and M note codes are trimmed,
 * matched to their rules and classified into steps once, so runs only follow the steps. All steps
 * of all entries sit in one vector, with each entry viewing its V-edit steps and note steps as two
 * adjacent spans. The codes are copied into one string that the steps view. A small index of each
 * keyed tag's first entry serves the driver's spec lookups.
 */
#include "engine/validation/ValidationPlan.h"

#include "base/TextUtils.h"

TValidationPlan::TStep TValidationPlan::VEditStep(std::string_view Code) {
    TStep step;
    step.Code = Code;
    step.Rule = FindVEditRule(Code);
    // A value-only rule runs once per run at its rule position. An address-group rule becomes an
    // address edit when the address rules know its code. Any other rule keeps the default Rule
    // kind.
    if (!step.Rule) {
        step.Kind = TStepKind::UnknownVEdit;
    } else if (step.Rule->Reads == TRuleInputs::TagValues) {
        step.Kind = TStepKind::OncePerRun;
        step.Position = VEditRulePosition(step.Rule);
    } else if (step.Rule->Reads == TRuleInputs::AddressGroup) {
        step.AddressRule = FindAddressRule(Code, step.Position);
        // A code the address rules do not know goes through its routine, which names it.
        step.Kind = step.AddressRule ? TStepKind::AddressEdit : TStepKind::Rule;
    }
    return step;
}

std::optional<TValidationPlan::TStep> TValidationPlan::NoteStep(std::string_view Code) {
    // An empty code, or one beginning with any other letter, such as an N note, gives no step.
    if (Code.empty() || Code.front() != 'M')
        return std::nullopt;
    TStep step;
    step.Code = Code;
    step.Rule = FindNoteRule(Code);
    step.Kind = step.Rule ? TStepKind::Rule : TStepKind::UnknownNote;
    return step;
}

void TValidationPlan::indexSpecs(const TELSFormSpecList& Specs) {
    FSpecIndex.Reset(static_cast<std::size_t>(Specs.SpecCount()), 64);
    for (int i = 0; i < Specs.SpecCount(); ++i) {
        const TELSFormSpecDetail* spec = Specs.SpecAt(i);
        // Tags without a key are left out and found through the table's own search.
        if (const int key = TagKey(spec->Tag); key != NoKey)
            FSpecIndex.AddFirst(key, spec); // a later entry of the tag is not indexed
    }
}

TValidationPlan::TValidationPlan(const TELSFormSpecList& Specs) : FEntries(Specs.SharedEntries()) {
    // The codes are copied first, so that the steps can view them where they finally stay.
    struct Span {
        std::size_t First, Count;
    };
    std::vector<std::pair<Span, Span>> spans;
    std::vector<std::pair<std::size_t, std::size_t>> texts; // per step: offset and size in FCodes
    // texts grows with FSteps one step at a time, so texts[s] holds the code of FSteps[s].
    auto addCode = [&](std::string_view Code) {
        texts.emplace_back(FCodes.size(), Code.size());
        FCodes += Code;
    };
    for (int i = 0; i < Specs.SpecCount(); ++i) {
        const TELSFormSpecDetail& spec = *Specs.SpecAt(i);
        // For V-edits " V1 " and "X" and notes "M2" and "N3", the steps are V1, X and M2, with
        // spans {First, 2} and {First + 2, 1}.
        Span vedits{FSteps.size(), 0}, notes{0, 0};
        for (const std::string& entry : spec.VEdits) {
            const std::string_view code = TrimBlanks(entry);
            FSteps.push_back(VEditStep(code));
            addCode(code);
        }
        vedits.Count = FSteps.size() - vedits.First;
        notes.First = FSteps.size();
        for (const std::string& entry : spec.Notes) {
            const std::string_view code = TrimBlanks(entry);
            if (auto step = NoteStep(code)) {
                FSteps.push_back(*step);
                addCode(code);
            }
        }
        notes.Count = FSteps.size() - notes.First;
        spans.emplace_back(vedits, notes);
    }
    // Steps are repointed into FCodes only after it has stopped growing, since appending may
    // reallocate it.
    for (std::size_t s = 0; s < FSteps.size(); ++s)
        FSteps[s].Code = std::string_view(FCodes).substr(texts[s].first, texts[s].second);
    indexSpecs(Specs);
    // The spans are taken after FSteps has stopped growing, so they stay valid for the plan's
    // life.
    const std::span<const TStep> steps(FSteps);
    FPlan.reserve(spans.size());
    for (int i = 0; i < Specs.SpecCount(); ++i) {
        const TELSFormSpecDetail* spec = Specs.SpecAt(i);
        const TELSFormSpecDetail* first = Specs.FindSpec(spec->Tag);
        const auto& [vedits, notes] = spans[static_cast<std::size_t>(i)];
        // Repeated entries of one tag share the description of the tag's first entry.
        FPlan.push_back({spec, first ? std::string_view(first->Description) : std::string_view(),
                         steps.subspan(vedits.First, vedits.Count),
                         steps.subspan(notes.First, notes.Count)});
    }
}
