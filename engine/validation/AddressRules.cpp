/*
 * Implements the V210 address edits as predicates over one address group; each appends its message
 * through Report only when it fails. The checks read the kind of address from which fields are
 * filled: a non-empty Country marks it as overseas, and a State or Postcode marks it as
 * Australian. HasStateCode combines two searches, spaced forms such as "N S W" and whole-word
 * state codes, and both compare case-insensitively over ASCII letters only.
 */
#include "engine/validation/AddressRules.h"

#include "base/TextUtils.h"

#include <algorithm>

namespace {

// The two-letter codes are included, and IsStateCode compares whole trimmed texts, so "SA" matches
// but "SAM" does not.
constexpr std::string_view StateCodes[] = {"NSW", "VIC", "ACT", "QLD", "TAS", "SA", "WA", "NT"};

// State codes typed with blanks inside; a suburb holding one of them after a blank, before a
// blank or as its whole text hides a state. Searched in this order.
constexpr std::string_view SpacedStateForms[] = {"N S W", "NS W", "N SW", "Q L D", "QL D", "Q LD",
                                                 "V I C", "VI C", "V IC", "T A S", "TA S", "T AS",
                                                 "A C T", "AC T", "A CT", "S A",   "N T",  "W A"};
// These asserts hold the count and the rule HasStateCode relies on: every form contains a blank,
// so a suburb without a blank can skip this whole search.
static_assert(std::size(SpacedStateForms) == 18);
static_assert(std::ranges::all_of(SpacedStateForms, [](std::string_view form) {
    return form.find(' ') != std::string_view::npos;
}));

constexpr std::string_view Australia = "AUSTRALIA";

char Upper(char c) {
    // Only ASCII a to z change; any other byte passes through unchanged and must then match
    // exactly.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Text, upper-cased, equals UpperText (which is already in capitals).
bool EqualsUpper(std::string_view Text, std::string_view UpperText) {
    return Text.size() == UpperText.size() &&
           std::equal(Text.begin(), Text.end(), UpperText.begin(),
                      [](char a, char b) { return Upper(a) == b; });
}

// Upper-cased S contains " " + Form, or Form + " ", or equals Form.
bool HoldsSpacedForm(std::string_view S, std::string_view Form) {
    if (EqualsUpper(S, Form))
        return true;
    // Every position is tried, and a blank on one side suffices: in "PORT N SW" the form "N SW"
    // follows a blank, while in "MAN SWAMP" it sits between letters and is skipped.
    for (std::size_t at = 0; at + Form.size() <= S.size(); ++at) {
        if (!EqualsUpper(S.substr(at, Form.size()), Form))
            continue;
        const bool blankBefore = at > 0 && S[at - 1] == ' ';
        const bool blankAfter = at + Form.size() < S.size() && S[at + Form.size()] == ' ';
        if (blankBefore || blankAfter)
            return true;
    }
    return false;
}

// Some word of S, taken between blanks, is a state code.
bool HasStateWord(std::string_view S) {
    // Tests the word before each blank, then trims the rest so that runs of blanks yield no empty
    // words; the last word is tested after the loop, so "ST KILDA WA" finds "WA".
    for (std::size_t blank = S.find(' '); blank != std::string_view::npos; blank = S.find(' ')) {
        if (IsStateCode(S.substr(0, blank)))
            return true;
        S = TrimBlanks(S.substr(blank + 1));
    }
    return IsStateCode(S);
}

bool HasDigit(std::string_view Text) {
    return std::any_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Appends Code + Text + Desc + ")" when Failed; the message is only built for a failing rule.
bool Report(bool Failed, std::string_view Code, std::string_view Text, std::string_view Desc,
            std::string& Message, bool AddCR) {
    // The result is the Failed flag itself, so each CheckV210 returns whether it reported.
    if (!Failed)
        return false;
    std::string msg;
    msg.reserve(Code.size() + Text.size() + Desc.size() + 1);
    // For example, Code "V210G" with Desc "Postcode" builds "V210G - Postcode must be present
    // (Postcode)".
    msg.append(Code).append(Text).append(Desc).append(")");
    AppendMessage(true, AddCR, msg, Message);
    return true;
}

} // namespace

bool IsStateCode(std::string_view Text) {
    // Trimming first lets " nsw " count as a state code.
    const std::string_view trimmed = TrimBlanks(Text);
    return std::any_of(std::begin(StateCodes), std::end(StateCodes),
                       [&](std::string_view code) { return EqualsUpper(trimmed, code); });
}

bool HasStateCode(std::string_view Suburb) {
    const std::string_view s = TrimBlanks(Suburb);
    // Every spaced form holds a blank, so only a suburb with a blank in it can hold one.
    const bool spaced =
        s.find(' ') != std::string_view::npos &&
        std::any_of(std::begin(SpacedStateForms), std::end(SpacedStateForms),
                    [&](std::string_view form) { return HoldsSpacedForm(s, form); });
    // The word search runs even when no spaced form is found: "BONDI NSW" holds no spaced form,
    // but its word "NSW" is a state code.
    return spaced || HasStateWord(s);
}

bool CheckV210A(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    // Applies only with Country empty, so "2000 SYDNEY" fails while an overseas suburb may hold
    // digits.
    const bool failed = Address.Country.empty() && HasDigit(Address.Suburb);
    return Report(failed, Code, " - Suburb/town contains numerics (", Desc, Message, AddCR);
}

bool CheckV210B(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    const bool failed = Address.Country.empty() && HasStateCode(Address.Suburb);
    return Report(failed, Code, " - Suburb/town has State code present (", Desc, Message, AddCR);
}

bool CheckV210C(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    const auto& a = Address;
    // State or Postcode alone makes the address Australian, and then all four fields are required;
    // an address with only Street and Suburb filled is left to V210F.
    const bool australian = !a.State.empty() || !a.Postcode.empty();
    const bool incomplete =
        a.Street.empty() || a.Suburb.empty() || a.State.empty() || a.Postcode.empty();
    return Report(australian && incomplete, Code, " - Australian address details incomplete (",
                  Desc, Message, AddCR);
}

bool CheckV210D(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    const auto& a = Address;
    // An overseas address needs both Street and Suburb; State and Postcode are not looked at here.
    const bool failed = !a.Country.empty() && (a.Street.empty() || a.Suburb.empty());
    return Report(failed, Code, " - Overseas address details incomplete (", Desc, Message, AddCR);
}

bool CheckV210E(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    const auto& a = Address;
    // Fails when Australian fields and a Country are filled together.
    const bool failed = (!a.State.empty() || !a.Postcode.empty()) && !a.Country.empty();
    return Report(failed, Code, " - State, postcode, or country requires checking (", Desc, Message,
                  AddCR);
}

bool CheckV210F(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    const auto& a = Address;
    // Fails when street details are filled but none of State, Postcode or Country marks the kind
    // of address.
    const bool failed = (!a.Street.empty() || !a.Suburb.empty()) && a.State.empty() &&
                        a.Postcode.empty() && a.Country.empty();
    return Report(failed, Code, " - State, postcode, or country requires checking (", Desc, Message,
                  AddCR);
}

bool CheckV210G(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    // V210G and V210H mirror each other, so together they reject a state without a postcode and a
    // postcode without a state.
    const bool failed = !Address.State.empty() && Address.Postcode.empty();
    return Report(failed, Code, " - Postcode must be present (", Desc, Message, AddCR);
}

bool CheckV210H(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    const bool failed = !Address.Postcode.empty() && Address.State.empty();
    return Report(failed, Code, " - State must be present (", Desc, Message, AddCR);
}

bool CheckV210K(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR) {
    // Trimmed and case-insensitive, so " australia " fails as well.
    const bool failed = EqualsUpper(TrimBlanks(Address.Country), Australia);
    return Report(failed, Code, " - Country cannot be Australia (", Desc, Message, AddCR);
}
