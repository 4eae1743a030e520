#include "engine/validation/FormatChecks.h"

#include "base/Exceptions.h"

#include <charconv>
#include <cstdint>
#include <string>

// The data-type and length check of one tag value (CheckFormat), reported as V7.

namespace {

// Characters the text data types exclude from the printable range.
constexpr std::string_view TextExclusions = "#+<>\\^_`{|}~";
constexpr std::string_view NameTextExclusions = "*+,<>^~";
// Characters the restricted types allow besides letters and digits.
constexpr std::string_view RestrictedNameTextExtras = " '-";
constexpr std::string_view AddressTextExtras = " &'()-/";

TCharSet printableChars() {
    return CharRange(32, 126);
}

TCharSet alphanumericChars() {
    return CharRange('A', 'Z') | CharRange('a', 'z') | CharRange('0', '9');
}

// The sets are built once, on first use, so that the check works whatever the order in which
// the program initialises its globals; the exported constants are copies of them.
const TCharSet& textChars() {
    static const TCharSet set = printableChars() & ~MakeCharSet(TextExclusions);
    return set;
}

const TCharSet& nameTextChars() {
    static const TCharSet set = printableChars() & ~MakeCharSet(NameTextExclusions);
    return set;
}

const TCharSet& restrictedNameTextChars() {
    static const TCharSet set = alphanumericChars() | MakeCharSet(RestrictedNameTextExtras);
    return set;
}

const TCharSet& addressTextChars() {
    static const TCharSet set = alphanumericChars() | MakeCharSet(AddressTextExtras);
    return set;
}

bool allIn(std::string_view Value, const TCharSet& Set) {
    for (char c : Value)
        if (!Set.test(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional "+" or "-" followed by one or more decimal digits, within the signed 64-bit range.
bool isInteger(std::string_view Value) {
    if (!Value.empty() && Value.front() == '+') {
        Value.remove_prefix(1);
        if (!Value.empty() && Value.front() == '-')
            return false;
    }
    // from_chars takes a minus sign and decimal digits only: no blanks, no plus, no prefix.
    std::int64_t number = 0;
    const char* end = Value.data() + Value.size();
    auto [ptr, ec] = std::from_chars(Value.data(), end, number);
    return ec == std::errc() && ptr == end;
}

bool isLeapYear(int Year) {
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int daysInMonth(int Month, int Year) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && isLeapYear(Year) ? 29 : Days[Month - 1];
}

int digitsValue(std::string_view Digits) {
    int value = 0;
    for (char c : Digits)
        value = value * 10 + (c - '0');
    return value;
}

// Exactly eight digits DDMMCCYY forming a date of the calendar, years 1 to 9999.
bool isDate8(std::string_view Value) {
    if (Value.size() != 8)
        return false;
    for (char c : Value)
        if (!isDigit(c))
            return false;
    const int day = digitsValue(Value.substr(0, 2));
    const int month = digitsValue(Value.substr(2, 2));
    const int year = digitsValue(Value.substr(4, 4));
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    return day <= daysInMonth(month, year);
}

std::string inBrackets(std::string_view Text) {
    std::string result = " (";
    result += Text;
    result += ')';
    return result;
}

// The message of a value failing its data type (a code the caller has already accepted).
std::string typeMessage(TELSDataType DataType, std::string_view Description,
                        std::string_view Value) {
    switch (DataType) {
    case edtInteger:
        return "V44 - Invalid integer field" + inBrackets(Description);
    case edtNameText:
        return "V42 - Invalid name text characters" + inBrackets(Description);
    case edtAddressText:
        return "V71 - Invalid address text characters";
    case edtRestrictedNameText:
        return "V15 - Invalid restricted name text characters" + inBrackets(Description);
    case edtText:
        return "V9 - Invalid text characters" + inBrackets(Description);
    case edtQuestion:
        return "V43 - Value for data type Question" + inBrackets(Description) +
               " is not [Y, N, NULL]";
    case edtDate8:
        // Two blanks before the bracket, and the value rather than the description inside.
        return "V11 - Value for data type Date8 is not in the format DDMMCCYY or it is not a "
               "valid date " +
               inBrackets(Value);
    }
    throw Exception("Unknown ATO data type");
}

} // namespace

const TCharSet TextChars = textChars();
const TCharSet NameTextChars = nameTextChars();
const TCharSet RestrictedNameTextChars = restrictedNameTextChars();
const TCharSet AddressTextChars = addressTextChars();
const TCharSet DigitChars = CharRange('0', '9');

bool CheckFormat(std::string_view Description, std::string_view Value, int MaxLength,
                 TELSDataType DataType, std::string& Message, bool AddCR) {
    if (Value.empty())
        return false;

    bool valid = false;
    switch (DataType) {
    case edtInteger:
        valid = isInteger(Value);
        break;
    case edtNameText:
        valid = allIn(Value, nameTextChars());
        break;
    case edtAddressText:
        valid = allIn(Value, addressTextChars());
        break;
    case edtRestrictedNameText:
        valid = allIn(Value, restrictedNameTextChars());
        break;
    case edtText:
        valid = allIn(Value, textChars());
        break;
    case edtQuestion:
        valid = Value == "Y" || Value == "N";
        break;
    case edtDate8:
        valid = isDate8(Value);
        break;
    default:
        throw Exception("Unknown ATO data type");
    }
    if (!valid) {
        AppendMessage(true, AddCR, typeMessage(DataType, Description, Value), Message);
        return true;
    }

    // The length is measured only once the characters are right.
    if (MaxLength > 0 && Value.size() > static_cast<std::size_t>(MaxLength)) {
        AppendMessage(true, AddCR,
                      "V7 - Maximum field length of " + std::to_string(MaxLength) + " exceeded" +
                          inBrackets(Description),
                      Message);
        return true;
    }
    return false;
}
