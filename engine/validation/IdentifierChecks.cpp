#include "engine/validation/IdentifierChecks.h"

#include "base/TextUtils.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// Check digits of the Australian identifiers and the test-identifier edits.
//
// Words of the ATO's algorithms: "trimmed" is TrimBlanks (leading and trailing blanks and control
// characters removed), "blanks removed" is RemoveSpaces (every blank deleted wherever it stands),
// "digits only" is KeepChars with the digits. In every weighted sum a character that is not a
// digit counts 0.

namespace {

constexpr std::array<int, 6> TFNWeights7 = {10, 7, 8, 4, 6, 3};
constexpr std::array<int, 7> TFNWeights8 = {10, 7, 8, 4, 6, 3, 5};
constexpr std::array<int, 8> TFNWeights9 = {10, 7, 8, 4, 6, 3, 5, 2};
constexpr std::array<int, 8> AgentNumberWeights = {7, 9, 8, 4, 6, 3, 5, 1};
// Digits 2 to 11 of an ABN (the first counts as (digit - 1) x 10).
constexpr std::array<int, 10> ABNWeights = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
constexpr std::array<int, 8> ACNWeights = {8, 7, 6, 5, 4, 3, 2, 1};
constexpr std::array<int, 8> SFNWeights = {32, 16, 8, 4, 2, 1, 128, 64};
constexpr std::array<int, 7> EGNWeights = {10, 7, 8, 4, 6, 3, 5};

constexpr std::size_t ABNLength = 11;
constexpr std::size_t AgentNumberLength = 8;
constexpr std::size_t DINMinLength = 9;

// The value of the decimal digit c is; 0 for any other character.
int digitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The characters of Text weighted by Weights, from the first; the caller makes sure Text has at
// least as many characters as there are weights.
template <std::size_t N> int weightedSum(std::string_view Text, const std::array<int, N>& Weights) {
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i)
        sum += digitValue(Text[i]) * Weights[i];
    return sum;
}

std::string digitsOnly(std::string_view Text) {
    static const TCharSet Digits = CharRange('0', '9');
    return KeepChars(Text, Digits);
}

std::string zeroPadded(std::string Digits, std::size_t Length) {
    if (Digits.size() < Length)
        Digits.insert(0, Length - Digits.size(), '0');
    return Digits;
}

// A whole number equal to zero: an optional sign followed by one or more zeros.
bool isWholeZero(std::string_view Text) {
    if (!Text.empty() && (Text.front() == '+' || Text.front() == '-'))
        Text.remove_prefix(1);
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char c) { return c == '0'; });
}

// The ABN sum of IsValidABN step 3 over the first eleven characters of Digits (at least 11).
int abnSum(std::string_view Digits) {
    return (digitValue(Digits[0]) - 1) * 10 + weightedSum(Digits.substr(1), ABNWeights);
}

// A list of identifiers sorted once for the process, for a binary search: the validation of
// every form looks its numbers up, and the TFN list has 164 of them.
class SortedList {
public:
    explicit SortedList(std::span<const std::string_view> List) : FItems(List.begin(), List.end()) {
        std::sort(FItems.begin(), FItems.end());
    }
    bool contains(std::string_view Digits) const {
        return std::binary_search(FItems.begin(), FItems.end(), Digits);
    }

private:
    std::vector<std::string_view> FItems;
};

const SortedList& testTFNs() {
    static const SortedList list(TestTFNs);
    return list;
}

const SortedList& testAgentNumbers() {
    static const SortedList list(TestAgentNumbers);
    return list;
}

const SortedList& testABNs() {
    static const SortedList list(TestABNs);
    return list;
}

// The common first step of the ACN, SFN and EGN checks: trimmed empty is valid, trimmed exactly
// "0" is invalid, anything else is checked.
enum class TStart { Valid, Invalid, Check };

TStart firstStep(std::string_view Text) {
    const std::string_view trimmed = TrimBlanks(Text);
    if (trimmed.empty())
        return TStart::Valid;
    if (trimmed == "0")
        return TStart::Invalid;
    return TStart::Check;
}

// Appends the first failing branch's message of a two-branch test-identifier edit.
bool reportTwoBranches(bool FirstFails, std::string_view FirstMessage, bool SecondFails,
                       std::string_view SecondMessage, std::string& Message, bool AddCR) {
    if (FirstFails) {
        AppendMessage(true, AddCR, FirstMessage, Message);
        return true;
    }
    AppendMessage(SecondFails, AddCR, SecondMessage, Message);
    return SecondFails;
}

} // namespace

bool IsValidTFN(std::string_view Text) {
    const std::string_view trimmed = TrimBlanks(Text);
    if (trimmed.empty())
        return true;
    if (trimmed == "0")
        return false;
    const std::string t = RemoveSpaces(Text);
    if (isWholeZero(t))
        return false;
    int sum = 0;
    switch (t.size()) {
    case 7:
        sum = weightedSum(t, TFNWeights7);
        break;
    case 8:
        sum = weightedSum(t, TFNWeights8);
        break;
    case 9:
        sum = weightedSum(t, TFNWeights9);
        break;
    default:
        return false;
    }
    sum += digitValue(t.back());
    return sum % 11 == 0;
}

bool IsValidAgentNumber(std::string_view Text) {
    const std::string d = digitsOnly(Text);
    if (d.empty())
        return false;
    const std::string padded = zeroPadded(d, AgentNumberLength);
    if (padded == "00000000")
        return false;
    // Digits after the eighth are ignored.
    return weightedSum(padded, AgentNumberWeights) % 11 == 0;
}

bool IsValidABN(std::string_view Text) {
    if (TrimBlanks(Text).empty())
        return true;
    const std::string d = digitsOnly(Text);
    if (d == "00000000000" || d.size() < ABNLength)
        return false;
    // Digits after the eleventh are ignored; a first digit 0 gives a negative sum, still tested.
    return abnSum(d) % 89 == 0;
}

bool IsAcceptableABN(std::string_view Text) {
    if (TrimBlanks(Text).empty())
        return true;
    const std::string d = digitsOnly(Text);
    if (d.size() < ABNLength || d.front() == '0')
        return true;
    return abnSum(d) % 89 == 0;
}

bool IsValidACN(std::string_view Text) {
    if (const TStart start = firstStep(Text); start != TStart::Check)
        return start == TStart::Valid;
    const std::string t = RemoveSpaces(Text);
    if (t.size() != 9)
        return false;
    const int s = weightedSum(t, ACNWeights);
    const int c = digitValue(t[8]);
    if (s <= 10)
        return s + c == 10;
    return (s % 10 == 0 && c == 0) || (s % 10) + c == 10;
}

bool IsValidSFN(std::string_view Text) {
    if (const TStart start = firstStep(Text); start != TStart::Check)
        return start == TStart::Valid;
    const std::string t = RemoveSpaces(Text);
    if (t.size() != 9)
        return false;
    const int r = weightedSum(t, SFNWeights) % 11;
    const int c = digitValue(t[8]);
    return (r == 10 && c == 0) || (r < 10 && r == c);
}

bool IsValidDIN(std::string_view Text) {
    if (TrimBlanks(Text).empty())
        return true;
    const std::string d = digitsOnly(Text);
    if (d.size() < DINMinLength || d.size() > ABNLength)
        return false;
    const std::string padded = zeroPadded(d, ABNLength);
    // Digits 10 and 11, then digits 1 to 9.
    const std::string rearranged = padded.substr(9, 2) + padded.substr(0, 9);
    if (rearranged.front() == '0')
        return false;
    return abnSum(rearranged) % 89 == 0;
}

bool IsValidEGN(std::string_view Text) {
    if (const TStart start = firstStep(Text); start != TStart::Check)
        return start == TStart::Valid;
    const std::string t = RemoveSpaces(Text);
    if (TrimBlanks(t) == "00000000" || t.size() != 8)
        return false;
    return (weightedSum(t, EGNWeights) + digitValue(t[7])) % 11 == 0;
}

bool IsTestTFN(std::string_view Text) {
    return testTFNs().contains(digitsOnly(Text));
}

bool IsTestAgentNumber(std::string_view Text) {
    return testAgentNumbers().contains(digitsOnly(Text));
}

bool IsTestABN(std::string_view Text) {
    return testABNs().contains(digitsOnly(Text));
}

bool CheckV20(std::string_view Value, std::string& Message, bool AddCR) {
    const bool failed = !IsValidTFN(Value);
    AppendMessage(failed, AddCR, "V20 - Invalid TFN", Message);
    return failed;
}

bool CheckV21(std::string_view Value, std::string& Message, bool AddCR) {
    const bool failed = !Value.empty() && !IsValidAgentNumber(Value);
    AppendMessage(failed, AddCR, "V21 - Invalid tax agent number", Message);
    return failed;
}

bool CheckV1200(std::string_view Value, std::string& Message, bool AddCR) {
    const bool failed = !IsValidABN(Value);
    AppendMessage(failed, AddCR, "V1200 - Invalid ABN", Message);
    return failed;
}

bool CheckV1203(bool TestReturn, std::string_view TFN, std::string& Message, bool AddCR) {
    const bool isTest = IsTestTFN(TFN);
    return reportTwoBranches(
        !TestReturn && isTest, "V1203 - Production returns cannot have test tax file numbers",
        TestReturn && !TFN.empty() && !isTest,
        "Test returns cannot have production tax file numbers", Message, AddCR);
}

bool CheckV1204(bool TestReturn, std::string_view ABN, std::string& Message, bool AddCR) {
    const bool isTest = IsTestABN(ABN);
    return reportTwoBranches(!TestReturn && isTest,
                             "V1204 - Production returns cannot have test ABN's",
                             TestReturn && !ABN.empty() && !isTest,
                             "Test returns cannot have production ABN's", Message, AddCR);
}

bool CheckV1211(bool TestReturn, std::string_view AgentNumber, std::string& Message, bool AddCR) {
    // No condition on an empty value: a test lodgment without an agent number fails too.
    const bool isTest = IsTestAgentNumber(AgentNumber);
    return reportTwoBranches(
        TestReturn && !isTest, "Test returns cannot have production tax agent numbers",
        !TestReturn && isTest, "V1211 - Production returns cannot have test tax agent numbers",
        Message, AddCR);
}
