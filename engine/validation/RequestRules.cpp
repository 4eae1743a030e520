#include "engine/validation/RequestRules.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

using TTagList = std::span<const std::string_view>;

// The twelve request questions A to L of the form. The tag builder writes a request only when it
// is answered "Y", so a request not asked reads as empty.
constexpr std::string_view RequestTags[] = {"BFI", "BFJ", "BFG", "BFH", "FPE", "FPH",
                                            "FPI", "FPC", "FPD", "BFM", "BFL", "BFK"};

// The activity statement requests E to I.
constexpr std::string_view ActivityStatementTags[] = {"FPE", "FPH", "FPI", "FPC", "FPD"};

// The requests that cannot go with taxpayer deceased: every request but J itself and the three
// that may follow a death (B deleting for income tax, K and L about returns).
constexpr std::string_view NotWithDeceasedTags[] = {"BFI", "BFG", "BFH", "FPE",
                                                    "FPH", "FPI", "FPC", "FPD"};

// The tax agent numbers the ATO does not accept an ELS activity statement request from.
constexpr std::string_view NoElsActivityStatementAgents[] = {"00001333", "00001010", "00001118"};

// The details each request needs: family name, sex code, date of birth for an individual, the
// name for a non-individual, then the tax file number and the street lines the request uses.
constexpr std::string_view IncomeTaxIndividualTags[] = {"ABF", "ABD", "ABQ", "AAD", "ABH"};
constexpr std::string_view IncomeTaxNonIndividualTags[] = {"AAU", "AAD", "ABH"};
constexpr std::string_view ActivityStatementIndividualTags[] = {"ABF", "ABD", "ABQ", "IJC"};
constexpr std::string_view IndividualIdentityTags[] = {"ABF", "ABD", "ABQ"};
constexpr std::string_view IndividualWithTfnTags[] = {"ABF", "ABD", "ABQ", "AAD"};
constexpr std::string_view ReturnsIndividualTags[] = {"IJB", "BFY", "ABF", "ABD", "ABQ", "AAD"};
constexpr std::string_view ReturnsNonIndividualTags[] = {"IJB", "BFY", "AAD", "AAU"};

// The tag values of one form, read through the notation of the ATO's CU edits: Y and N are
// exact (a lower-case "y" is neither), empty and set are about the value being there at all.
class TRequestForm {
public:
    explicit TRequestForm(const TTagValueSource& Tags) : Tags(Tags) {}

    bool Y(std::string_view Tag) const { return Tags.TagValue(Tag) == "Y"; }
    bool N(std::string_view Tag) const { return Tags.TagValue(Tag) == "N"; }
    bool Empty(std::string_view Tag) const { return Tags.TagValue(Tag).empty(); }
    bool Set(std::string_view Tag) const { return !Empty(Tag); }

    bool AnyY(TTagList List) const {
        return std::any_of(List.begin(), List.end(), [this](std::string_view t) { return Y(t); });
    }
    bool AnyEmpty(TTagList List) const {
        return std::any_of(List.begin(), List.end(),
                           [this](std::string_view t) { return Empty(t); });
    }
    bool AnySet(TTagList List) const {
        return std::any_of(List.begin(), List.end(), [this](std::string_view t) { return Set(t); });
    }
    bool OneOf(std::string_view Tag, TTagList Values) const {
        return std::ranges::find(Values, Tags.TagValue(Tag)) != Values.end();
    }

    // Activity statement requests identify the client by TFN or ABN; neither is given.
    bool NoTfnNorAbn() const { return Empty("EBN") && Empty("AAD"); }

private:
    const TTagValueSource& Tags;
};

// Applies the rule convention: the message goes on only when the rule fails.
bool Report(bool Failed, std::string_view Msg, bool AddCR, std::string& Message) {
    AppendMessage(Failed, AddCR, Msg, Message);
    return Failed;
}

bool IncomeTaxAddDeleteOrMove(const TRequestForm& F) {
    return F.Y("BFI") || F.Y("BFJ") || F.Y("BFH");
}

bool ReturnsNotNecessary(const TRequestForm& F) {
    return F.Y("BFL") || F.Y("BFK");
}

// Adding or receiving activity statements through ELS, together with deleting, ceasing or a
// deceased taxpayer.
bool AddAndRemoveActivityStatements(const TRequestForm& F) {
    return (F.Y("FPE") || F.Y("FPC")) && (F.Y("FPH") || F.Y("FPD") || F.Y("BFM"));
}

} // namespace

// Request combinations.

bool CheckV1924A(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(!F.AnyY(RequestTags), "V1924A - Type of change must be present", AddCR, Message);
}

bool CheckV1924B(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFJ") && (F.Y("BFI") || F.Y("BFG") || F.Y("BFH")),
                  "V1924B - Invalid request combinations", AddCR, Message);
}

bool CheckV1924C(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    return Report(AddAndRemoveActivityStatements(TRequestForm(Tags)),
                  "V1924C - Invalid request combinations", AddCR, Message);
}

bool CheckV1924D(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    return Report(AddAndRemoveActivityStatements(TRequestForm(Tags)),
                  "V1924D - Invalid request combinations", AddCR, Message);
}

bool CheckV1924E(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("FPI") && F.Y("BFM"), "V1924E - Invalid request combinations ", AddCR,
                  Message);
}

bool CheckV1924F(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFM") && F.AnyY(NotWithDeceasedTags),
                  "V1924F - Invalid request combinations", AddCR, Message);
}

bool CheckV1924G(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFK") && F.Y("BFL"), "V1924G - Invalid request combinations", AddCR,
                  Message);
}

// Activity statement transactions and the ABN.

bool CheckV1128A(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Set("ECY") && F.Empty("EBN"), "V1128A - Australian Business Number absent",
                  AddCR, Message);
}

bool CheckV1132(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(!F.Y("FPI") && (F.Y("FPH") || F.Y("FPD")),
                  "V1132 - Transaction only valid for existing clients", AddCR, Message);
}

bool CheckV1133(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("FPC") && ((!F.Y("FPE") && !F.Y("FPI")) || F.Y("FPH")),
                  "V1133 - Transaction valid only for existing or added clients", AddCR, Message);
}

bool CheckV1136(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("FPI") && F.Y("FPE"), "V1136 - Transaction cannot add an existing client",
                  AddCR, Message);
}

bool CheckV1141(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("FPC") && F.OneOf("AAE", NoElsActivityStatementAgents),
                  "V1141 - ELS activity Statement request is not valid for this taxagent number",
                  AddCR, Message);
}

bool CheckV1932(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.AnyY(ActivityStatementTags) && F.Set("AAD") && F.Set("EBN"),
                  "V1932 - Delete TFN or ABN . ", AddCR, Message);
}

// Required and forbidden details.

bool CheckV1925A(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    // The ATO's text carries the code without its letter.
    return Report(IncomeTaxAddDeleteOrMove(F) && F.Y("BFF") && F.AnyEmpty(IncomeTaxIndividualTags),
                  "V1925 - Individual details required", AddCR, Message);
}

bool CheckV1925B(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(IncomeTaxAddDeleteOrMove(F) && F.N("BFF") &&
                      F.AnyEmpty(IncomeTaxNonIndividualTags),
                  "V1925B - Non-individual details required ", AddCR, Message);
}

bool CheckV1925C(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.AnyY(ActivityStatementTags) && F.Y("BFF") &&
                      (F.AnyEmpty(ActivityStatementIndividualTags) || F.NoTfnNorAbn()),
                  "V1925C - Individual details incomplete", AddCR, Message);
}

bool CheckV1925D(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.AnyY(ActivityStatementTags) && F.N("BFF") &&
                      (F.Empty("AAU") || F.Empty("IJC") || F.NoTfnNorAbn()),
                  "V1925D - Non-individual details incomplete", AddCR, Message);
}

bool CheckV1925E(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFG") && F.Y("BFF") && F.Empty("ABT"),
                  "V1925E - Change of name requires previous individual name", AddCR, Message);
}

bool CheckV1925F(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFG") && F.N("BFF") && F.Empty("APP"),
                  "V1925F - Change of name requires previous non-individual name ", AddCR, Message);
}

bool CheckV1926A(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFF") && F.Set("AAU"), "V1926A - Non-individual details not required ",
                  AddCR, Message);
}

bool CheckV1926B(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.N("BFF") && F.AnySet(IndividualIdentityTags),
                  "V1926B - Individual details not required ", AddCR, Message);
}

bool CheckV1927A(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFM") && F.Y("BFF") && F.AnyEmpty(IndividualWithTfnTags),
                  "V1927A - Individual details incomplete ", AddCR, Message);
}

bool CheckV1927B(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFM") && F.N("BFF"),
                  "V1927B - Cannot request taxpayer deceased for a non-individual entity ", AddCR,
                  Message);
}

bool CheckV1928A(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(ReturnsNotNecessary(F) && F.Y("BFF") && F.AnyEmpty(ReturnsIndividualTags),
                  "V1928A - Either reason, year or individual details incomplete ", AddCR, Message);
}

bool CheckV1928B(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(ReturnsNotNecessary(F) && F.N("BFF") && F.AnyEmpty(ReturnsNonIndividualTags),
                  "V1928B - Either reason, year or non-individual details incomplete ", AddCR,
                  Message);
}

bool CheckV1933A(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFG") && F.Y("BFF") && F.AnyEmpty(IndividualWithTfnTags),
                  "V1933A - Individual details required ", AddCR, Message);
}

bool CheckV1933B(const TTagValueSource& Tags, std::string& Message, bool AddCR) {
    const TRequestForm F(Tags);
    return Report(F.Y("BFG") && F.N("BFF") && (F.Empty("AAU") || F.Empty("AAD")),
                  "V1933B - Non-individual details required ", AddCR, Message);
}
