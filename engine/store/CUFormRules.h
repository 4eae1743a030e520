#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TCU2004FormFileObject;

// The rules of the CU form that hold whoever edits it: where a chosen postal address comes from,
// which requests exclude which, when the year and reason of a return not necessary mean
// anything, when a previous name stands, and how the client summary reads. The screens read
// their controls, ask these rules and write back; the rules know field numbers and form text
// (single-byte, as the record holds it) and nothing of any window.
class TCUFormRules {
public:
    // Where an address-source box copies from, and which address it copies into.
    enum class TAddressSource { TaxAgent, Client };
    enum class TAddressTarget { Postal, Notice };

    // Says whether a summary text (form text) fits where it is shown.
    using TFits = std::function<bool(std::string_view Text)>;

    explicit TCUFormRules(TCU2004FormFileObject& Form) : FForm(Form) {}

    // ---- postal addresses ----------------------------------------------------------------------

    // Copies the six fields of the source address over the target address, line 1 to country.
    // Anything but the two sources and the two targets raises "Unknown address type".
    void CopyAddress(TAddressSource Source, TAddressTarget Target);
    // The flag that, checked, makes the target a copy of the source.
    static int AddressSourceFlag(TAddressSource Source, TAddressTarget Target);
    // The source the target's flags choose: the tax agent's address before the client's; none
    // while the address is typed by hand.
    std::optional<TAddressSource> ChosenAddressSource(TAddressTarget Target) const;
    // Copies the chosen source afresh over the target, so a changed host address reaches it.
    // True when a source is chosen: the address is then shown, not typed.
    bool RefreshAddress(TAddressTarget Target);
    // Stores the target's two source flags as given, then refreshes the address. Unchecking a
    // source leaves the copy in place, to be edited.
    bool SetAddressSource(TAddressTarget Target, bool UseTaxAgent, bool UseClient);

    // ---- requests that exclude each other ------------------------------------------------------

    // The flag cleared when Flag is checked: the other of its exclusive pair (further returns and
    // this year's return not necessary; the two sources of each postal address). -1 when Flag
    // excludes nothing.
    static int ExcludedFlag(int Flag);

    // ---- returns not necessary -----------------------------------------------------------------

    // Whether further returns or the given year's return are declared not necessary.
    static bool ReturnsNotNecessary(bool FurtherReturns, bool GivenYear);
    // The fields to show empty with those two answers: the year and the reason while neither is
    // checked, none otherwise. The record keeps them until the group is written.
    static std::span<const int> EmptiedReturnFields(bool FurtherReturns, bool GivenYear);

    // ---- previous name -------------------------------------------------------------------------

    // A previous name stands only while the change-of-name question is answered yes; otherwise
    // both its lines are erased. True when it stands.
    bool ErasePreviousNameUnlessChanged();

    // ---- client summary ------------------------------------------------------------------------

    // First name and surname, then surname and initial, then the surname alone, then the surname
    // cut short with "..."; always followed by " - TFN:" and the number as shown.
    static std::string IndividualSummary(std::string_view FirstName, std::string_view Surname,
                                         std::string_view TFN, const TFits& Fits);
    // The two name lines, then the name cut short with "..."; the number part as above.
    static std::string NonIndividualSummary(std::string_view NameLine1, std::string_view NameLine2,
                                            std::string_view TFN, const TFits& Fits);

private:
    TCU2004FormFileObject& FForm;
};
