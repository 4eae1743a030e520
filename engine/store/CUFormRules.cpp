/*
 * Applies the screen rules of the CU form to the form held in FForm. It copies a six-field address
 * block from the tax agent or host client address into the postal or service address, as the "use
 * address" flags choose. It also pairs flags that exclude each other, decides which return-detail
 * fields to empty, erases the previous name unless a change of name is checked, and builds a
 * one-line client summary cut to what a caller's Fits test accepts.
 */
#include "engine/store/CUFormRules.h"

#include "base/Exceptions.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/CUFields.h"

#include <array>
#include <initializer_list>
#include <utility>

using namespace CUField;

namespace {

using TAddressSource = TCUFormRules::TAddressSource;
using TAddressTarget = TCUFormRules::TAddressTarget;

// Pairs of flags of which at most one is checked.
constexpr std::pair<int, int> ExclusiveFlags[] = {
    {FurtherReturnsNotNecessary, ReturnNotNecessary},
    {UseAgentAddressForPostal, UseHostAddressForPostal},
    {UseAgentAddressForService, UseHostAddressForService},
};

// Year first: the screen empties them in this order.
constexpr std::array<int, 2> ReturnDetails = {YearNotRequired, Reasons};

constexpr std::string_view NumberLead = " - TFN:";
constexpr std::string_view Ellipsis = "...";

int sourceField(TAddressSource Source) {
    switch (Source) {
    case TAddressSource::TaxAgent:
        return AgentAddress;
    case TAddressSource::Client:
        return HostClientAddress;
    }
    // Reached only for a value outside the named enumerators, such as one cast from an integer.
    throw Exception("Unknown address type");
}

int targetField(TAddressTarget Target) {
    switch (Target) {
    case TAddressTarget::Postal:
        return PostalAddress;
    case TAddressTarget::Notice:
        return ServiceAddress;
    }
    throw Exception("Unknown address type");
}

std::string joined(std::initializer_list<std::string_view> Parts) {
    std::string text;
    for (std::string_view part : Parts)
        text += part;
    return text;
}

// The white space the screens trim from a name: tab to carriage return, the blank and the
// no-break blank (0xA0) of the form's character set.
bool isWhite(char C) {
    const auto byte = static_cast<unsigned char>(C);
    return byte == ' ' || (byte >= '\t' && byte <= '\r') || byte == 0xA0;
}

std::string_view trimmed(std::string_view Text) {
    while (!Text.empty() && isWhite(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && isWhite(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

// Name cut to the most characters that still fit, "..." and the number part; Whole when even
// the whole name with "..." fits.
std::string cutToFit(std::string_view Name, std::string_view Number,
                     const TCUFormRules::TFits& Fits, std::string Whole) {
    // Tries ever longer prefixes and stops at the first that no longer fits, returning one
    // character fewer. With Name "Citizen" and number " - TFN:123", if "Citi... - TFN:123" fits
    // but "Citiz... - TFN:123" does not, the result is "Citi... - TFN:123". When even one
    // character fails, only "..." and the number remain. An empty name returns Whole.
    for (std::size_t k = 1; k <= Name.size(); ++k)
        if (!Fits(joined({Name.substr(0, k), Ellipsis, Number})))
            return joined({Name.substr(0, k - 1), Ellipsis, Number});
    return Whole;
}

} // namespace

void TCUFormRules::CopyAddress(TAddressSource Source, TAddressTarget Target) {
    const int from = sourceField(Source);
    const int to = targetField(Target);
    // Copies by offset within the block, for example tax agent to postal copies fields 60 to 65
    // into 41 to 46.
    for (int k = 0; k < AddressBlockSize; ++k)
        FForm.SetField(to + k, FForm.GetField(from + k));
}

int TCUFormRules::AddressSourceFlag(TAddressSource Source, TAddressTarget Target) {
    const bool postal = targetField(Target) == PostalAddress;
    // The four pairs map to fields: agent and postal give 72, agent and notice give 73, client and
    // postal give 74, client and notice give 75.
    if (sourceField(Source) == AgentAddress)
        return postal ? UseAgentAddressForPostal : UseAgentAddressForService;
    return postal ? UseHostAddressForPostal : UseHostAddressForService;
}

std::optional<TAddressSource> TCUFormRules::ChosenAddressSource(TAddressTarget Target) const {
    // The tax agent flag is tested first, so it wins when both flags are checked.
    for (TAddressSource source : {TAddressSource::TaxAgent, TAddressSource::Client})
        if (FForm.IsFieldChecked(AddressSourceFlag(source, Target)))
            return source;
    return std::nullopt;
}

bool TCUFormRules::RefreshAddress(TAddressTarget Target) {
    const std::optional<TAddressSource> source = ChosenAddressSource(Target);
    if (source)
        CopyAddress(*source, Target);
    // With neither flag checked, the target address is left as it is and false is returned.
    return source.has_value();
}

bool TCUFormRules::SetAddressSource(TAddressTarget Target, bool UseTaxAgent, bool UseClient) {
    FForm.SetFieldFlag(AddressSourceFlag(TAddressSource::TaxAgent, Target), UseTaxAgent);
    FForm.SetFieldFlag(AddressSourceFlag(TAddressSource::Client, Target), UseClient);
    // Both flags are written as given before the refresh. With both true, the tax agent address is
    // copied.
    return RefreshAddress(Target);
}

// The pairing is symmetric: 72 gives 74 and 74 gives 72. A flag in no pair gives -1.
int TCUFormRules::ExcludedFlag(int Flag) {
    for (const auto& [first, second] : ExclusiveFlags) {
        if (Flag == first)
            return second;
        if (Flag == second)
            return first;
    }
    return -1;
}

bool TCUFormRules::ReturnsNotNecessary(bool FurtherReturns, bool GivenYear) {
    return FurtherReturns || GivenYear;
}

std::span<const int> TCUFormRules::EmptiedReturnFields(bool FurtherReturns, bool GivenYear) {
    if (ReturnsNotNecessary(FurtherReturns, GivenYear))
        return {};
    // A span over a static array, so it stays valid after return. The year field comes first, then
    // the reasons.
    return ReturnDetails;
}

bool TCUFormRules::ErasePreviousNameUnlessChanged() {
    if (FForm.IsFieldChecked(ChangeOfName))
        return true;
    // Returns whether change of name is checked; otherwise fields 54 and 55 are emptied first.
    FForm.SetField(PreviousName1, std::string());
    FForm.SetField(PreviousName2, std::string());
    return false;
}

std::string TCUFormRules::IndividualSummary(std::string_view FirstName, std::string_view Surname,
                                            std::string_view TFN, const TFits& Fits) {
    const std::string number = joined({NumberLead, TFN});
    const std::string tries[] = {
        joined({FirstName, " ", Surname, number}),
        joined({Surname, " ", FirstName.substr(0, 1), number}),
        joined({Surname, number}),
    };
    // With "Jane", "Citizen" and TFN "123", the tries are "Jane Citizen - TFN:123", then "Citizen
    // J - TFN:123", then "Citizen - TFN:123". The first that fits is returned; if none fits, the
    // surname is cut.
    for (const std::string& summary : tries)
        if (Fits(summary))
            return summary;
    return cutToFit(Surname, number, Fits, tries[2]);
}

std::string TCUFormRules::NonIndividualSummary(std::string_view NameLine1,
                                               std::string_view NameLine2, std::string_view TFN,
                                               const TFits& Fits) {
    const std::string number = joined({NumberLead, TFN});
    const std::string line = joined({NameLine1, " ", NameLine2});
    // The lines are joined with a blank and then trimmed, so an empty second line leaves no
    // trailing blank: "Acme Pty" and "" give "Acme Pty".
    const std::string_view name = trimmed(line);
    std::string whole = joined({name, number});
    if (Fits(whole))
        return whole;
    return cutToFit(name, number, Fits, std::move(whole));
}
