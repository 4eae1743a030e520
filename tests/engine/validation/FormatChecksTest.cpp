/*
 * Tests CheckFormat and the character sets that its text types use. CheckFormat checks one value
 * against a data type and an optional maximum length, returns true on failure and appends at most
 * one message. The order these tests pin down is this: an empty value passes at once, then comes
 * the type check, then the length check, which runs only if the type check passed. An unknown type
 * raises an exception. Messages hold a V code, fixed text and mostly the description in
 * parentheses, with '\r' added when add-CR is true. The check and date8 helpers build the calls
 * and values.
 */
#include "engine/validation/FormatChecks.h"
#include "base/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using ::testing::StrEq;
using ::testing::ThrowsMessage;

namespace {

// The result of one CheckFormat call with add-CR true (as the driver calls it).
struct TResult {
    bool Failed;
    std::string Message;
};

// Starts from an empty message, so Message holds only what this one call appended. A MaxLength of
// 0 turns the length check off.
TResult check(std::string_view Value, TELSDataType Type, int MaxLength = 0,
              std::string_view Description = "Desc") {
    TResult r;
    r.Failed = CheckFormat(Description, Value, MaxLength, Type, r.Message, true);
    return r;
}

// Shows a byte as a quoted character when it is printable and as its number otherwise, so failure
// output stays readable.
std::string printable(unsigned char c) {
    if (c >= 32 && c < 127)
        return std::string("'") + static_cast<char>(c) + "'";
    return "byte " + std::to_string(c);
}

// ---------------------------------------------------------------------------------------------
// Character sets

// The set as the ATO defines it: printable 32..126 without the excluded characters.
TCharSet printableExcept(std::string_view Excluded) {
    // Starts from the 95 printable bytes 32..126 and leaves out each excluded one. The count tests
    // below depend on every excluded character lying in that range.
    TCharSet set;
    for (unsigned c = 32; c <= 126; ++c)
        if (Excluded.find(static_cast<char>(c)) == std::string_view::npos)
            set.set(c);
    return set;
}

TCharSet alnumAnd(std::string_view Extras) {
    // Letters and digits plus the extras. The c != 0 test keeps byte zero out whatever Extras
    // holds.
    TCharSet set;
    for (unsigned c = 0; c < 256; ++c)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            (c != 0 && Extras.find(static_cast<char>(c)) != std::string_view::npos))
            set.set(c);
    return set;
}

TEST(FormatCharSetsTest, TextAllowsPrintablesExceptTheTwelveExcluded) {
    EXPECT_EQ(TextChars, printableExcept("#+<>\\^_`{|}~"));
    // 95 printable bytes minus the 12 excluded ones gives 83.
    EXPECT_EQ(TextChars.count(), 95u - 12u);
    for (char c : std::string_view("#+<>\\^_`{|}~"))
        EXPECT_FALSE(TextChars.test(static_cast<unsigned char>(c))) << c;
    for (char c : std::string_view(" !\"$%&'()*,-./09:;=?@AZ[]az"))
        EXPECT_TRUE(TextChars.test(static_cast<unsigned char>(c))) << c;
}

TEST(FormatCharSetsTest, NameTextAllowsPrintablesExceptTheSevenExcluded) {
    EXPECT_EQ(NameTextChars, printableExcept("*+,<>^~"));
    EXPECT_EQ(NameTextChars.count(), 95u - 7u);
    for (char c : std::string_view("#\\_`{|}&.()/-'"))
        EXPECT_TRUE(NameTextChars.test(static_cast<unsigned char>(c))) << c;
}

TEST(FormatCharSetsTest, RestrictedNameTextAllowsLettersDigitsBlankApostropheHyphen) {
    EXPECT_EQ(RestrictedNameTextChars, alnumAnd(" '-"));
    // 26 upper-case letters, 26 lower-case letters, 10 digits and 3 extras give 65.
    EXPECT_EQ(RestrictedNameTextChars.count(), 26u + 26u + 10u + 3u);
}

TEST(FormatCharSetsTest, AddressTextAllowsLettersDigitsAndSevenOthers) {
    EXPECT_EQ(AddressTextChars, alnumAnd(" &'()-/"));
    EXPECT_EQ(AddressTextChars.count(), 26u + 26u + 10u + 7u);
}

TEST(FormatCharSetsTest, DigitsAreZeroToNine) {
    TCharSet digits;
    for (unsigned c = '0'; c <= '9'; ++c)
        digits.set(c);
    EXPECT_EQ(DigitChars, digits);
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_TRUE(DigitChars.test(static_cast<unsigned char>(c)));
}

// No control byte, DEL or byte above 126 may be in any set.
TEST(FormatCharSetsTest, NothingOutsideThePrintableRangeIsInAnySet) {
    const TCharSet* sets[] = {&TextChars, &NameTextChars, &RestrictedNameTextChars,
                              &AddressTextChars, &DigitChars};
    for (const TCharSet* set : sets) {
        for (unsigned c = 0; c < 256; ++c) {
            if (c < 32 || c > 126) {
                EXPECT_FALSE(set->test(c)) << c;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Every type, value by value. Each failing value of a text type is checked against the set: a
// value fails exactly when one of its characters is outside the set.

TEST(CheckFormatTest, EachTextTypeFailsExactlyTheCharactersOutsideItsSet) {
    struct TypeSet {
        TELSDataType Type;
        const TCharSet* Set;
    };
    const TypeSet types[] = {{edtNameText, &NameTextChars},
                             {edtAddressText, &AddressTextChars},
                             {edtRestrictedNameText, &RestrictedNameTextChars},
                             {edtText, &TextChars}};
    for (const TypeSet& t : types)
        for (unsigned c = 1; c < 256; ++c) {
            const std::string value = std::string("Ab") + static_cast<char>(c) + "9";
            const TResult r = check(value, t.Type);
            EXPECT_EQ(r.Failed, !t.Set->test(c))
                << "type " << int(t.Type) << ' ' << printable(static_cast<unsigned char>(c));
            // A failure must append a message, and a pass must leave Message empty.
            EXPECT_EQ(r.Failed, !r.Message.empty());
        }
}

TEST(CheckFormatTest, AValueMayHoldANulByteAndFailsForIt) {
    // The length-taking constructor keeps the embedded NUL; a plain C-string constructor would
    // stop at it.
    const std::string value("AB\0C", 4);
    EXPECT_TRUE(check(value, edtText).Failed);
    EXPECT_TRUE(check(value, edtNameText).Failed);
    EXPECT_TRUE(check(value, edtAddressText).Failed);
    EXPECT_TRUE(check(value, edtRestrictedNameText).Failed);
}

TEST(CheckFormatTest, EmptyValuePassesForEveryTypeWithoutMessage) {
    // Type codes 0 to 6 all pass an empty value silently. The unknown-type test starts at 7.
    for (int type = 0; type <= 6; ++type) {
        std::string message;
        EXPECT_FALSE(CheckFormat("Desc", "", 5, static_cast<TELSDataType>(type), message, true));
        EXPECT_EQ(message, "") << type;
    }
}

// -- Integer (V44)

TEST(CheckFormatTest, IntegerAcceptsSignedWholeNumbersOfTheSigned64BitRange) {
    // The accepted range is that of a signed 64-bit integer, -9223372036854775808 to
    // 9223372036854775807, with an optional leading '+' or '-'.
    const char* passing[] = {"0",
                             "7",
                             "2004",
                             "+5",
                             "-5",
                             "-0",
                             "+0",
                             "0007",
                             "12345678901",
                             "9223372036854775807",
                             "+9223372036854775807",
                             "-9223372036854775808",
                             "00000000000000000000000001"}; // leading zeros: still the number 1
    for (const char* v : passing) {
        const TResult r = check(v, edtInteger);
        EXPECT_FALSE(r.Failed) << v;
        EXPECT_EQ(r.Message, "") << v;
    }
}

TEST(CheckFormatTest, IntegerRefusesEverythingElse) {
    // Refused values include one past each bound, a sign alone, doubled or trailing, and any
    // blank, tab or CR. So are group separators, a decimal point, an exponent, a hex prefix and
    // letters.
    const char* failing[] = {"9223372036854775808",
                             "-9223372036854775809",
                             "+9223372036854775808",
                             "99999999999999999999999999999999999999999",
                             "+",
                             "-",
                             "++5",
                             "+-5",
                             "-+5",
                             "--5",
                             "5-",
                             "5+",
                             " 5",
                             "5 ",
                             "1 000",
                             "1,000",
                             "1.5",
                             "1.",
                             ".5",
                             "1e3",
                             "0x10",
                             "$10",
                             "12a",
                             "a",
                             "\t5",
                             "5\r",
                             "\xef\xbc\x95"}; // a full-width digit
    for (const char* v : failing) {
        const TResult r = check(v, edtInteger, 0, "Tax file number ");
        EXPECT_TRUE(r.Failed) << v;
        // The description is copied as given, trailing blank included.
        EXPECT_EQ(r.Message, "V44 - Invalid integer field (Tax file number )\r") << v;
    }
}

// -- Name text (V42)

TEST(CheckFormatTest, NameTextPassesAndFailsWithItsMessage) {
    // Hash, slash, double quote, ampersand and parentheses are all allowed in name text.
    EXPECT_FALSE(check("O'Brien-Smith & Co. (Pty) Ltd #2 / \"Jr\"", edtNameText).Failed);
    for (char c : std::string_view("*+,<>^~")) {
        const TResult r = check(std::string("Smith") + c, edtNameText, 0, "Family name");
        EXPECT_TRUE(r.Failed) << c;
        EXPECT_EQ(r.Message, "V42 - Invalid name text characters (Family name)\r");
    }
    EXPECT_TRUE(check("Sm\xe9th", edtNameText).Failed); // a byte above 126
    EXPECT_TRUE(check("Smith\x7f", edtNameText).Failed);
    EXPECT_TRUE(check("Smith\t", edtNameText).Failed);
}

// -- Address text (V71)

TEST(CheckFormatTest, AddressTextPassesAndFailsWithoutDescription) {
    EXPECT_FALSE(check("Unit 3/45 O'Connell St (Rear) & Co-op", edtAddressText).Failed);
    for (char c : std::string_view(".,#:;\"!?*+_")) {
        const TResult r = check(std::string("12 Main St") + c, edtAddressText, 0, "Street");
        EXPECT_TRUE(r.Failed) << c;
        // V71 never includes the description, even though "Street" was passed.
        EXPECT_EQ(r.Message, "V71 - Invalid address text characters\r");
    }
}

TEST(CheckFormatTest, AFullStopFailsAddressTextButPassesText) {
    // '.' is outside AddressTextChars but inside TextChars.
    EXPECT_TRUE(check("12 Main St.", edtAddressText).Failed);
    EXPECT_FALSE(check("12 Main St.", edtText).Failed);
}

// -- Restricted name text (V15)

TEST(CheckFormatTest, RestrictedNameTextPassesAndFailsWithItsMessage) {
    EXPECT_FALSE(check("O'Brien-Smith 2nd", edtRestrictedNameText).Failed);
    for (char c : std::string_view("&./(),\"")) {
        const TResult r = check(std::string("Smith") + c, edtRestrictedNameText, 0, "Given");
        EXPECT_TRUE(r.Failed) << c;
        EXPECT_EQ(r.Message, "V15 - Invalid restricted name text characters (Given)\r");
    }
}

// -- Text (V9)

TEST(CheckFormatTest, TextPassesAndFailsWithItsMessage) {
    EXPECT_FALSE(check("Hello, world! (ok) * . : ; = ? @ [ ] $ % & ' \" / -", edtText).Failed);
    for (char c : std::string_view("#+<>\\^_`{|}~")) {
        const TResult r = check(std::string("Note ") + c, edtText, 0, "Comment");
        EXPECT_TRUE(r.Failed) << c;
        EXPECT_EQ(r.Message, "V9 - Invalid text characters (Comment)\r");
    }
}

// -- Question (V43)

TEST(CheckFormatTest, QuestionIsExactlyCapitalYOrN) {
    EXPECT_FALSE(check("Y", edtQuestion).Failed);
    EXPECT_FALSE(check("N", edtQuestion).Failed);
    // Lower case, blanks, whole words and digits all fail. The empty value is absent because it
    // passes before the type is looked at.
    for (const char* v : {"y", "n", "YES", "Yes", "NO", "X", " Y", "Y ", "YN", "0", "1"}) {
        const TResult r = check(v, edtQuestion, 1, "Deceased");
        EXPECT_TRUE(r.Failed) << v;
        EXPECT_EQ(r.Message, "V43 - Value for data type Question (Deceased) is not [Y, N, NULL]\r")
            << v;
    }
}

TEST(CheckFormatTest, QuestionWithAnOverlongValueGetsV43NotV7) {
    // "YES" is also longer than the maximum of 1, but the type failure is reported and the length
    // is not checked.
    EXPECT_EQ(check("YES", edtQuestion, 1, "Q").Message,
              "V43 - Value for data type Question (Q) is not [Y, N, NULL]\r");
}

// -- Date8 (V11)

std::string date8Message(std::string_view Value) {
    // The expected text has two blanks before "(", and it is the value, not the description, that
    // appears in the parentheses.
    return "V11 - Value for data type Date8 is not in the format DDMMCCYY or it is not a valid "
           "date  (" +
           std::string(Value) + ")\r";
}

TEST(CheckFormatTest, Date8AcceptsCalendarDates) {
    // Leap-year rows: 2000, 1600, 0004 and 9996 accept 29 February. The year range runs from 0001
    // to 9999.
    const char* passing[] = {"01012004", "29022004", "29022000", "29021600", "28022003",
                             "31122004", "01010001", "31129999", "29020004", "30062004",
                             "31072004", "31082004", "29029996"};
    for (const char* v : passing)
        EXPECT_FALSE(check(v, edtDate8).Failed) << v;
}

TEST(CheckFormatTest, Date8RefusesNonDatesWithTheValueInTheMessage) {
    // Refused values include 29 February in 2003, 1900 and 2100, day or month 00, month 13, and 31
    // in a 30-day month. Also refused are year 0000, seven or nine characters, a letter O for a
    // zero, and a sign, blank, slash or dot.
    const char* failing[] = {"31022004", "30022004", "29022003",  "29021900", "29022100",
                             "00012004", "01002004", "01132004",  "32012004", "31042004",
                             "31062004", "31092004", "31112004",  "01010000", "00000000",
                             "99999999", "2902200",  "290220041", "29O22004", "+1022004",
                             " 1022004", "1022004 ", "29/02/04",  "-1022004", "1.022004"};
    for (const char* v : failing) {
        const TResult r = check(v, edtDate8, 8, "Date of death");
        EXPECT_TRUE(r.Failed) << v;
        EXPECT_EQ(r.Message, date8Message(v)) << v;
    }
}

// DDMMCCYY of small non-negative numbers.
std::string date8(int Day, int Month, int Year) {
    // Pads with leading zeros up to Width. For example, date8(1, 2, 4) gives "01020004".
    auto digits = [](int Value, std::size_t Width) {
        std::string text = std::to_string(Value);
        return std::string(Width - text.size(), '0') + text;
    };
    return digits(Day, 2) + digits(Month, 2) + digits(Year, 4);
}

TEST(CheckFormatTest, Date8MonthLengthsInLeapAndCommonYears) {
    const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int year : {2003, 2004, 1900, 2000}) {
        // Gregorian rule: 2003 is common, 2004 is leap, 1900 is common as a century, and 2000 is
        // leap because it divides by 400.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            // The last day of each month must pass and the next must fail. For example, February
            // gives 29 as the last day in 2004 and makes 29 fail in 2003.
            const int last = common[month - 1] + (month == 2 && leap ? 1 : 0);
            EXPECT_FALSE(check(date8(last, month, year), edtDate8).Failed)
                << date8(last, month, year);
            EXPECT_TRUE(check(date8(last + 1, month, year), edtDate8).Failed)
                << date8(last + 1, month, year);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Length (V7), after the type

TEST(CheckFormatTest, LengthIsCheckedAgainstTheMaximumWithItsMessage) {
    EXPECT_FALSE(check("2004", edtInteger, 4, "Year").Failed);
    // "20045" has 5 characters against a maximum of 4.
    const TResult r = check("20045", edtInteger, 4, "Year");
    EXPECT_TRUE(r.Failed);
    EXPECT_EQ(r.Message, "V7 - Maximum field length of 4 exceeded (Year)\r");

    EXPECT_EQ(check("Smithson", edtNameText, 7, "Family name ").Message,
              "V7 - Maximum field length of 7 exceeded (Family name )\r");
    EXPECT_FALSE(check("Smithso", edtNameText, 7).Failed);
    EXPECT_EQ(check(std::string(39, 'a'), edtText, 38, "Street").Message,
              "V7 - Maximum field length of 38 exceeded (Street)\r");
    EXPECT_EQ(check("12345678901", edtInteger, 10, "ABN").Message,
              "V7 - Maximum field length of 10 exceeded (ABN)\r");
}

TEST(CheckFormatTest, ASignCountsTowardsTheLength) {
    // The sign counts: "-123" is exactly 4 characters and passes, while "+1234" is 5 and fails.
    EXPECT_FALSE(check("-123", edtInteger, 4).Failed);
    EXPECT_TRUE(check("+1234", edtInteger, 4).Failed);
}

TEST(CheckFormatTest, TheTypeIsCheckedBeforeTheLengthAndOnlyOneMessageComes) {
    // A year with a letter fails V44 and is not measured.
    EXPECT_EQ(check("20a45", edtInteger, 4, "Year").Message,
              "V44 - Invalid integer field (Year)\r");
    // Each of these values is also too long, yet only the type message comes, with no V7 after it.
    EXPECT_EQ(check("Sm*thson", edtNameText, 4, "Name").Message,
              "V42 - Invalid name text characters (Name)\r");
    EXPECT_EQ(check("12 Main St.", edtAddressText, 3, "S").Message,
              "V71 - Invalid address text characters\r");
    EXPECT_EQ(check("Smith & Co", edtRestrictedNameText, 3, "R").Message,
              "V15 - Invalid restricted name text characters (R)\r");
    EXPECT_EQ(check("a#b#c#d", edtText, 3, "T").Message, "V9 - Invalid text characters (T)\r");
    // Nine characters already fail the DDMMCCYY format, so V11 is reported and not V7.
    EXPECT_EQ(check("310220041", edtDate8, 8, "D").Message, date8Message("310220041"));
}

TEST(CheckFormatTest, ZeroOrNegativeMaximumMeansNoLengthCheck) {
    // A maximum of zero or below turns the length check off. The limit is inclusive: 5000
    // characters pass a maximum of 5000 and fail one of 4999.
    const std::string longText(5000, 'x');
    EXPECT_FALSE(check(longText, edtText, 0).Failed);
    EXPECT_FALSE(check(longText, edtText, -1).Failed);
    EXPECT_FALSE(check("123456789", edtInteger, 0).Failed);
    EXPECT_TRUE(check(longText, edtText, 4999).Failed);
    EXPECT_FALSE(check(longText, edtText, 5000).Failed);
}

TEST(CheckFormatTest, Date8LongerThanAShortMaximumGetsV7) {
    // A correct date is measured like any other value.
    EXPECT_EQ(check("29022004", edtDate8, 6, "D").Message,
              "V7 - Maximum field length of 6 exceeded (D)\r");
}

// ---------------------------------------------------------------------------------------------
// The message text and the CR

TEST(CheckFormatTest, AddCRFalseGivesNoCarriageReturn) {
    struct Case {
        std::string_view Value;
        TELSDataType Type;
        int Max;
        const char* Expected;
    };
    // One failing value per type plus one over-length integer. V71 carries no description, and V11
    // carries the value.
    const Case cases[] = {
        {"x", edtInteger, 0, "V44 - Invalid integer field (D)"},
        {"*", edtNameText, 0, "V42 - Invalid name text characters (D)"},
        {".", edtAddressText, 0, "V71 - Invalid address text characters"},
        {".", edtRestrictedNameText, 0, "V15 - Invalid restricted name text characters (D)"},
        {"#", edtText, 0, "V9 - Invalid text characters (D)"},
        {"y", edtQuestion, 0, "V43 - Value for data type Question (D) is not [Y, N, NULL]"},
        {"1", edtDate8, 0,
         "V11 - Value for data type Date8 is not in the format DDMMCCYY or it is not a valid "
         "date  (1)"},
        {"12345", edtInteger, 4, "V7 - Maximum field length of 4 exceeded (D)"},
    };
    for (const Case& c : cases) {
        std::string message;
        // With add-CR false, the message ends without '\r'. The same call with true must give the
        // same text plus '\r'.
        EXPECT_TRUE(CheckFormat("D", c.Value, c.Max, c.Type, message, false)) << c.Expected;
        EXPECT_EQ(message, c.Expected);
        std::string withCR;
        EXPECT_TRUE(CheckFormat("D", c.Value, c.Max, c.Type, withCR, true));
        EXPECT_EQ(withCR, std::string(c.Expected) + '\r');
    }
}

TEST(CheckFormatTest, TheMessageIsAppendedToTheTextGiven) {
    // A failure appends after the existing text, and the passing call that follows changes
    // nothing.
    std::string message = "earlier\r";
    EXPECT_TRUE(CheckFormat("D", "x", 0, edtInteger, message, true));
    EXPECT_EQ(message, "earlier\rV44 - Invalid integer field (D)\r");
    EXPECT_FALSE(CheckFormat("D", "5", 0, edtInteger, message, true));
    EXPECT_EQ(message, "earlier\rV44 - Invalid integer field (D)\r");
}

TEST(CheckFormatTest, PassingValuesLeaveTheMessageAlone) {
    std::string message = "kept";
    EXPECT_FALSE(CheckFormat("D", "Y", 1, edtQuestion, message, true));
    EXPECT_FALSE(CheckFormat("D", "29022004", 8, edtDate8, message, true));
    EXPECT_FALSE(CheckFormat("D", "Main St", 38, edtAddressText, message, true));
    EXPECT_EQ(message, "kept");
}

// ---------------------------------------------------------------------------------------------
// Unknown type code

TEST(CheckFormatTest, AnUnknownTypeCodeRaises) {
    // Codes 7 and above raise Exception with this text, and nothing is appended to the message
    // first.
    for (int code : {7, 8, 100, 255}) {
        std::string message;
        EXPECT_THAT(
            [&] { CheckFormat("D", "x", 4, static_cast<TELSDataType>(code), message, true); },
            ThrowsMessage<Exception>(StrEq("Unknown ATO data type")))
            << code;
        EXPECT_EQ(message, "");
    }
}

TEST(CheckFormatTest, AnEmptyValuePassesBeforeTheTypeIsLookedAt) {
    // Step 1 of the algorithm comes first: an empty value never reaches the type check.
    std::string message;
    // An unknown type code 9 with an empty value returns false without raising, because the empty
    // check runs before the type is dispatched.
    EXPECT_FALSE(CheckFormat("D", "", 4, static_cast<TELSDataType>(9), message, true));
    EXPECT_EQ(message, "");
}

} // namespace
