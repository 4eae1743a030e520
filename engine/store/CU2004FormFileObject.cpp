#include "engine/store/CU2004FormFileObject.h"

#include "base/TextUtils.h"
#include "engine/store/CUCodeTables.h"
#include "engine/store/CUFields.h"

using namespace CUField;

namespace {

// When a step of the tag list emits its line.
enum class Emit {
    Always,                // even with an empty value
    IfYes,                 // only a value of exactly "Y"
    IfValue,               // only a non-empty value
    IndividualIfValue,     // individuals only, non-empty value
    OtherIfValue,          // non-individuals only, non-empty value
    IfReturnsNotNecessary, // always, but only when field 31 or 32 is "Y"
    AlwaysWithoutBlanks,   // always, the value with every blank removed
};

struct TagStep {
    std::string_view Tag;
    int Field;
    Emit Rule;
};

// The ELS order of the CU form, between "^AWRCU" "^ABB2004" and "^ZZZ".
constexpr TagStep TagSteps[] = {
    {"AAE", TaxAgentNumber, Emit::Always},
    {"BFI", AddClientIncomeTax, Emit::IfYes},
    {"BFJ", DeleteClientIncomeTax, Emit::IfYes},
    {"BFG", ChangeOfName, Emit::IfYes},
    {"BFH", ChangeOfAddress, Emit::IfYes},
    {"FPE", AddClientActivityStatement, Emit::IfYes},
    {"FPH", DeleteClientActivityStatement, Emit::IfYes},
    {"FPI", ModifyClientActivityStatement, Emit::IfYes},
    {"FPC", ReceiveStatementsViaELS, Emit::IfYes},
    {"FPD", StopStatementsViaELS, Emit::IfYes},
    {"BFM", TaxpayerDeceased, Emit::IfYes},
    {"BFL", FurtherReturnsNotNecessary, Emit::IfYes},
    {"BFK", ReturnNotNecessary, Emit::IfYes},
    {"IJB", YearNotRequired, Emit::IfReturnsNotNecessary},
    {"BFY", ReasonsOneLine, Emit::IfReturnsNotNecessary},
    {"BFF", IsIndividual, Emit::Always},
    {"ABD", SexCode, Emit::IndividualIfValue},
    {"ABE", TitleCode, Emit::IndividualIfValue},
    {"ABF", FamilyName, Emit::IndividualIfValue},
    {"BAW", SuffixCode, Emit::IndividualIfValue},
    {"ABG", FirstName, Emit::IndividualIfValue},
    {"BBB", OtherNames, Emit::IndividualIfValue},
    {"ABQ", DateOfBirthDigits, Emit::IndividualIfValue},
    {"AAU", NonIndividualName1, Emit::OtherIfValue},
    {"AAU", NonIndividualName2, Emit::OtherIfValue},
    {"EBN", ABNDigits, Emit::IfValue},
    {"ECY", ABNBranchDigits, Emit::IfValue},
    {"AAD", TFNDigits, Emit::IfValue},
    {"ATZ", TrailingNumericDigits, Emit::IfValue},
    {"ABH", PostalAddress + AddressLine1, Emit::IfValue},
    {"ABH", PostalAddress + AddressLine2, Emit::IfValue},
    {"AME", PostalAddress + AddressSuburb, Emit::IfValue},
    {"AMF", PostalAddress + AddressState, Emit::IfValue},
    {"APE", PostalAddress + AddressPostcode, Emit::IfValue},
    {"AMG", PostalAddress + AddressCountry, Emit::IfValue},
    {"IJC", ServiceAddress + AddressLine1, Emit::IfValue},
    {"IJC", ServiceAddress + AddressLine2, Emit::IfValue},
    {"IJD", ServiceAddress + AddressSuburb, Emit::IfValue},
    {"IJE", ServiceAddress + AddressState, Emit::IfValue},
    {"IJF", ServiceAddress + AddressPostcode, Emit::IfValue},
    {"IJG", ServiceAddress + AddressCountry, Emit::IfValue},
    {"ABT", PreviousName1, Emit::IndividualIfValue},
    {"APP", PreviousName1, Emit::OtherIfValue},
    {"APP", PreviousName2, Emit::OtherIfValue},
    {"BLI", AgentAreaCode, Emit::AlwaysWithoutBlanks},
    {"BLJ", AgentPhone, Emit::AlwaysWithoutBlanks},
    {"ACR", AgentContactName, Emit::Always},
    {"AWB", ClientReference, Emit::Always},
};

constexpr std::size_t FixedLineCount = 3; // AWR, ABB and ZZZ

void addTag(std::string_view Tag, std::string_view Value, std::vector<std::string>& Target) {
    std::string line;
    line.reserve(1 + Tag.size() + Value.size());
    line += '^';
    line += Tag;
    line += Value;
    Target.push_back(std::move(line));
}

std::string replaceLineBreaksWithBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            result += ' ';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// "dd/mm/yyyy" without its separators: the third character, then the fifth of what is left.
std::string dateDigits(std::string_view Date) {
    std::string date(Date);
    if (date.size() > 2)
        date.erase(2, 1);
    if (date.size() > 4)
        date.erase(4, 1);
    return date;
}

// A field the form computes from another before it builds its tags: the ELS wants codes, digits
// and one line where the user enters names, spaced numbers and several lines. A screen's box
// holds the source, so this is also how a tag's value is traced back to the box it is typed in.
struct TDerivedField {
    int Field;
    int Source;
    std::string (*Derive)(std::string_view Source);
};

std::string individualFlag(std::string_view Type) {
    return Type == "0" ? "Y" : "N";
}

std::string firstCharacter(std::string_view Text) {
    return std::string(Text.substr(0, 1));
}

// In the order they are recomputed.
constexpr TDerivedField DerivedFields[] = {
    {IsIndividual, ClientType, &individualFlag},
    {ReasonsOneLine, Reasons, &replaceLineBreaksWithBlanks},
    {TitleCode, Title, &LookupTitleCode},
    {SuffixCode, Suffix, &LookupSuffixCode},
    {DateOfBirthDigits, DateOfBirth, &dateDigits},
    {TFNDigits, TFN, &RemoveSpaces},
    {TrailingNumericDigits, TrailingNumeric, &RemoveSpaces},
    {ABNDigits, ABN, &RemoveSpaces},
    {ABNBranchDigits, ABNBranch, &RemoveSpaces},
    {SexCode, Sex, &firstCharacter},
};

} // namespace

TCU2004FormFileObject::TCU2004FormFileObject() {
    Identification = IdentificationText;
}

void TCU2004FormFileObject::SetTestReturn(bool Value) {
    SetFieldFlag(CUField::TestReturn, Value);
    TFormFileObject::SetTestReturn(Value);
}

bool TCU2004FormFileObject::GetTestReturn() {
    TestReturn = IsFieldChecked(CUField::TestReturn);
    return TestReturn;
}

bool TCU2004FormFileObject::IsIndividualClient() const {
    return GetField(CUField::ClientType) == "0";
}

void TCU2004FormFileObject::HeaderMismatch() {
    // A file with another identification text loads like any other; the host library reports
    // the mismatch itself by comparing HeaderRead with Identification.
}

void TCU2004FormFileObject::PrepareDerivedFields() {
    for (const TDerivedField& derived : DerivedFields)
        SetField(derived.Field, derived.Derive(GetField(derived.Source)));
}

int TCU2004FormFileObject::SourceField(int Field) {
    for (const TDerivedField& derived : DerivedFields)
        if (derived.Field == Field)
            return derived.Source;
    return Field;
}

std::vector<int> TCU2004FormFileObject::FieldsOfTag(std::string_view Tag) {
    std::vector<int> fields;
    for (const TagStep& step : TagSteps)
        if (step.Tag == Tag)
            fields.push_back(step.Field);
    return fields;
}

void TCU2004FormFileObject::AddTagIfValue(std::string_view Tag, std::string_view Value,
                                          std::vector<std::string>& Target) {
    if (!Value.empty())
        addTag(Tag, Value, Target);
}

void TCU2004FormFileObject::AddTagIfYes(std::string_view Tag, std::string_view Value,
                                        std::vector<std::string>& Target) {
    if (Value == "Y")
        addTag(Tag, Value, Target);
}

void TCU2004FormFileObject::BuildTagList() {
    PrepareDerivedFields();
    const bool individual = GetField(ClientType) == "0";
    const bool returnsNotNecessary =
        IsFieldChecked(ReturnNotNecessary) || IsFieldChecked(FurtherReturnsNotNecessary);

    TagLines.clear();
    TagLines.reserve(std::size(TagSteps) + FixedLineCount);
    TagLines.emplace_back("^AWRCU");
    TagLines.emplace_back("^ABB2004");
    for (const TagStep& step : TagSteps) {
        const std::string& value = GetField(step.Field);
        switch (step.Rule) {
        case Emit::Always:
            addTag(step.Tag, value, TagLines);
            break;
        case Emit::IfYes:
            AddTagIfYes(step.Tag, value, TagLines);
            break;
        case Emit::IfValue:
            AddTagIfValue(step.Tag, value, TagLines);
            break;
        case Emit::IndividualIfValue:
            if (individual)
                AddTagIfValue(step.Tag, value, TagLines);
            break;
        case Emit::OtherIfValue:
            if (!individual)
                AddTagIfValue(step.Tag, value, TagLines);
            break;
        case Emit::IfReturnsNotNecessary:
            if (returnsNotNecessary)
                addTag(step.Tag, value, TagLines);
            break;
        case Emit::AlwaysWithoutBlanks:
            addTag(step.Tag, RemoveSpaces(value), TagLines);
            break;
        }
    }
    TagLines.emplace_back("^ZZZ");
}
