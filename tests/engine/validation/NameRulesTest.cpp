/*
 * Checks the name-text validation rules one at a time, each against a table of inputs and expected
 * outcomes. Every call starts from a message that already holds earlier text. A failing rule must
 * return true and append its whole message, with a trailing carriage return only when the last
 * argument is true. A passing rule must return false and leave the message as it was. ExpectRule
 * drives rules shaped (value, message, add-CR), WithDesc fits rules that also take a field
 * description into that shape, and rules over two fields get their own loops.
 */
#include "engine/validation/NameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The driver may already hold text in the message; a rule must append to it.
const std::string Earlier = "Earlier message\r";

// One input for a single-value rule, paired with whether the rule must report it.
struct TCase {
    std::string_view Value;
    // True when the rule must return true and append its message; false when it must return false
    // and leave the message untouched.
    bool Fails;
};

// Runs Check on every case and expects it to fail exactly for the failing ones, appending Msg
// whole (with a carriage return when asked) and leaving the message alone otherwise.
template <class TCheck>
void ExpectRule(TCheck Check, std::string_view Msg, std::initializer_list<TCase> Cases) {
    // Each case runs twice from the same starting text, once without and once with the carriage
    // return, so both message forms are proven for every input.
    for (const TCase& c : Cases) {
        // Puts the input in gtest's failure output, since one test covers many values and a bare
        // mismatch would not say which one broke.
        SCOPED_TRACE("value \"" + std::string(c.Value) + "\"");
        // Starts from Earlier rather than empty, so a rule that overwrote the message instead of
        // appending to it would fail the comparison.
        std::string message = Earlier;
        EXPECT_EQ(Check(c.Value, message, false), c.Fails);
        EXPECT_EQ(message, c.Fails ? Earlier + std::string(Msg) : Earlier);
        // Resetting is needed because the first call may already have appended Msg; without it the
        // second expectation would see the message twice.
        message = Earlier;
        EXPECT_EQ(Check(c.Value, message, true), c.Fails);
        // The carriage return goes after Msg, never between Earlier and Msg: the expected string
        // is "Earlier message\r" + Msg + "\r".
        EXPECT_EQ(message, c.Fails ? Earlier + std::string(Msg) + "\r" : Earlier);
    }
}

// The name text rules take the value and the description of the tag.
using TNameRule = bool (*)(std::string_view, std::string_view, std::string&, bool);

// Captures Rule and Desc by value so the lambda can be handed to ExpectRule. Desc is a
// string_view, so its text must outlive the lambda; the string literals passed below have static
// storage.
auto WithDesc(TNameRule Rule, std::string_view Desc) {
    return [=](std::string_view Value, std::string& Message, bool AddCR) {
        return Rule(Value, Desc, Message, AddCR);
    };
}

// Case is ignored on both sides. An empty ending matches any text, including an empty one. An
// ending longer than the text, as "/A" against "T/A", does not match, and a match at the start
// only does not count.
TEST(EndsWithText, ComparesTheTailWithoutRegardToCase) {
    struct {
        std::string_view Text, Ending;
        bool Expected;
    } const cases[] = {
        {"SMITH T/A", "t/a", true}, {"smith p'ship", "P'SHIP", true}, {"T/A", "T/A", true},
        {"/A", "T/A", false},       {"SMITHPSHIPX", "PSHIP", false},  {"", "", true},
        {"ABC", "", true},          {"T/A SMITH", "T/A", false},
    };
    // Streams both strings on failure because this loop has no SCOPED_TRACE.
    for (const auto& c : cases)
        EXPECT_EQ(EndsWithText(c.Text, c.Ending), c.Expected) << c.Text << " / " << c.Ending;
}

// V41A fails only for the upper-case title MR with any sex code other than upper-case M, including
// blank and lower-case m. V41B fails only for MRS, MISS or MS with any code other than upper-case
// F. Titles in other case or with a trailing blank, other titles, and an empty title pass both
// rules.
TEST(TitleEdits, MrNeedsSexCodeMAndTheFemaleTitlesNeedF) {
    struct {
        std::string_view Title, Sex;
        bool FailsV41A, FailsV41B;
    } const cases[] = {
        {"MR", "M", false, false}, {"MR", "F", true, false},   {"MR", "", true, false},
        {"MR", "m", true, false},  {"mr", "F", false, false},  {"MRS", "F", false, false},
        {"MRS", "M", false, true}, {"MISS", "", false, true},  {"MS", "M", false, true},
        {"MS", "f", false, true},  {"Ms", "M", false, false},  {"DR", "M", false, false},
        {"DR", "F", false, false}, {"DR", "", false, false},   {"", "", false, false},
        {"", "M", false, false},   {"MR ", "F", false, false},
    };
    for (const auto& c : cases) {
        // Both rules run on every row, so each row also shows that the rule not aimed at the title
        // stays silent.
        SCOPED_TRACE("title \"" + std::string(c.Title) + "\", sex \"" + std::string(c.Sex) + "\"");
        std::string message = Earlier;
        // Only the carriage-return form is checked here; the next test covers the plain form.
        EXPECT_EQ(CheckV41A(c.Title, c.Sex, message, true), c.FailsV41A);
        EXPECT_EQ(message,
                  c.FailsV41A ? Earlier + "V41A - Title does not match sex code\r" : Earlier);
        message = Earlier;
        EXPECT_EQ(CheckV41B(c.Title, c.Sex, message, true), c.FailsV41B);
        EXPECT_EQ(message,
                  c.FailsV41B ? Earlier + "V41B - Title does not match sex code\r" : Earlier);
    }
}

// Same failures as the table above, but starting from an empty message with AddCR false, so the
// rule's bare text is the whole result.
TEST(TitleEdits, NoCarriageReturnWhenNotAsked) {
    std::string message;
    EXPECT_TRUE(CheckV41A("MR", "F", message, false));
    EXPECT_EQ(message, "V41A - Title does not match sex code");
    // Clearing keeps V41A's text out of the string V41B is compared against.
    message.clear();
    EXPECT_TRUE(CheckV41B("MISS", "M", message, false));
    EXPECT_EQ(message, "V41B - Title does not match sex code");
}

// The title words and the phrases EXEC FOR, REP FOR and TRUSTEE FOR match in any case, and only as
// whole words between blanks. A letter glued on, or a phrase split by two blanks, is not found.
// The description fills the field name in the message.
TEST(V137A, TitleAndRepresentativeWordsAsWholeWords) {
    ExpectRule(WithDesc(CheckV137A, "Family name"),
               "V137A / V140 - Family name field cannot contain title MR, MRS, MISS, MS, \"Exec "
               "for\", \"Rep for\", or \"Trustee for\"",
               {
                   {"MRS SMITH", true},
                   {"SMITH MR", true},
                   {"miss smith", true},
                   {"MS", true},
                   {"\tMS JONES ", true}, // trimmed before the blanks are added
                   {"JOHN EXEC FOR SMITH", true},
                   {"REP FOR JONES", true},
                   {"Trustee for", true},
                   {"SMITHSON", false},
                   {"MRSMITH", false},
                   {"MSMITH", false},
                   {"MR.SMITH", false}, // only blanks delimit a word
                   {"EXEC SMITH", false},
                   {"TRUSTEE FORD", false},
                   {"EXEC  FOR", false},
                   {"", false},
               });
}

// The value must begin with T/A at its very first character, in any case. It must also end, after
// trailing blanks are dropped, with one of the three partnership spellings, which need no blank
// before them. A value shorter than T/A passes.
TEST(V137B, TradingAsStartWithPartnershipEnd) {
    ExpectRule(WithDesc(CheckV137B, "Name"),
               "V137B - Name field cannot start with \"T/A\" and end with \"Pship\", \"P'ship\" or "
               "\"P/Ship\"",
               {
                   {"T/A SMITH P'SHIP", true},
                   {"t/a smith pship", true},
                   {"T/A SMITH P/SHIP  ", true}, // the end is judged trimmed
                   {"T/A SMITHPSHIP", true},
                   {"T/APSHIP", true},
                   {" T/A SMITH PSHIP", false}, // the start is judged as typed
                   {"SMITH T/A PSHIP", false},
                   {"T/A SMITH", false},
                   {"T/A SMITH PARTNERSHIP", false},
                   {"SMITH PSHIP", false},
                   {"T/", false},
                   {"", false},
               });
}

// THE TRUSTEE, THE EXEC, EXEC and THE TTE match in any case as whole words, so longer words built
// on them pass, and so does TRUSTEE on its own.
TEST(V137C, TrusteeAndExecutorWordsAsWholeWords) {
    ExpectRule(
        WithDesc(CheckV137C, "Name"),
        "V137C - Name field cannot contain \"The trustee\", \"The Exec\", \"exec\", or \"the "
        "TTE\"",
        {
            {"THE TRUSTEE FOR THE SMITH FAMILY TRUST", true},
            {"SMITH the exec", true},
            {"JONES EXEC", true},
            {"THE TTE SMITH TRUST", true},
            {"EXECUTIVE HOLDINGS", false},
            {"THE TRUSTEES", false},
            {"TRUSTEE", false},
            {"", false},
        });
}

// Fails when the trimmed value ends in T/A, with or without a blank before it. It also fails when
// T/A is followed only by PARTNERSHIP or a partnership spelling, in any case. T/A followed by
// another word, or with a letter glued after it, passes.
TEST(V137D, TradingAsEnd) {
    ExpectRule(WithDesc(CheckV137D, "Previous name"),
               "V137D - Previous name field cannot end with \"T/A\"",
               {
                   {"SMITH T/A", true},
                   {"smith t/a  ", true},
                   {"SMITHT/A", true},
                   {"JONES T/A PARTNERSHIP", true},
                   {"JONES T/A P'SHIP", true},
                   {"JONES t/a pship", true},
                   {"JONES T/A P/SHIP", true},
                   {"T/A SMITH P'SHIP", false},
                   {"JONES PARTNERSHIP", false},
                   {"T/A SMITH", false},
                   {"SMITH T/AX", false},
                   {"", false},
               });
}

// P/L is found anywhere and in any case, even with letters on both sides. Without the slash the
// value passes, and the two-character prefix P/ alone passes too.
TEST(V137E, PLAnywhereEvenInsideAWord) {
    ExpectRule(WithDesc(CheckV137E, "Name"), "V137E - Name field contains \"P/L\"",
               {
                   {"SMITH P/L", true},
                   {"SMITHP/LTD", true},
                   {"smith p/l", true},
                   {"SMITH PL", false},
                   {"SMITH PTY LTD", false},
                   {"P/", false},
                   {"", false},
               });
}

// Fails when the value has characters but none is a letter or digit, so an all-blank value fails
// while an empty one passes.
TEST(V138A, NeedsALetterOrDigit) {
    ExpectRule(WithDesc(CheckV138A, "Name"),
               "V138A - Name field must contain at least an alpha or numeric character",
               {
                   {"-", true},
                   {"' - .", true},
                   {"&", true},
                   {"   ", true},
                   {"", false},
                   {"A", false},
                   {"z", false},
                   {"1", false},
                   {"-a-", false},
               });
}

// Fails when every character is a digit or a blank and at least one digit is present. All-blank
// and empty values pass. A tab or hyphen counts as neither and makes the value pass.
TEST(V138B, DigitsAndBlanksOnly) {
    ExpectRule(WithDesc(CheckV138B, "Family name"),
               "V138B - Family name cannot contain all numeric characters including any spaces",
               {
                   {"123", true},
                   {"12 34", true},
                   {" 12 ", true},
                   {"   ", false},
                   {"", false},
                   {"12A", false},
                   {"12-3", false},
                   {"12\t", false},
               });
}

// Fails on the same blank, apostrophe, hyphen or full stop twice in a row, while doubled blanks at
// either end are ignored. Different punctuation side by side, as in -'-, passes, and so do doubled
// digits. The description's own trailing blank is kept, giving two blanks before "field" in the
// message.
TEST(V138C, AnyRepeatedPunctuation) {
    ExpectRule(WithDesc(CheckV138C, "Other given names "),
               "V138C - Other given names  field contains repeated hyphen, apostrophe, or space "
               "characters",
               {
                   {"PETER  PAUL", true},
                   {"O''BRIEN", true},
                   {"SMITH--JONES", true},
                   {"J..SMITH", true},
                   {"PETER PAUL", false},
                   {"WILLIAMS", false},
                   {"1100", false},
                   {"  PETER  ", false},
                   {"O'BRIEN-SMITH", false},
                   {"-'-", false},
                   {"", false},
               });
}

// Fails on a hyphen with at least one blank on each side inside the value. A blank on one side
// only passes, and so does " - " on its own.
TEST(V139, SpaceHyphenSpace) {
    ExpectRule(WithDesc(CheckV139, "Family name"),
               "V139 - Family name field must not have space hyphen space combinations",
               {
                   {"SMITH - JONES", true},
                   {"A  -  B", true},
                   {"SMITH-JONES", false},
                   {"SMITH -JONES", false},
                   {"SMITH- JONES", false},
                   {" - ", false},
                   {"", false},
               });
}

// The thirteen listed suffixes match in any case and at any position, but only as whole words
// between blanks. A trailing full stop or inner dots stop the match, and JR is not among them.
TEST(V141, SuffixAbbreviationsAsWholeWords) {
    ExpectRule(WithDesc(CheckV141, "Family name"),
               "V141 - Family name field contains suffix abbreviation",
               {
                   {"SMITH ESQ", true},   {"SMITH II", true},    {"SMITH III", true},
                   {"SMITH IV", true},    {"SMITH JNR", true},   {"SMITH JP", true},
                   {"SMITH MHA", true},   {"SMITH MHR", true},   {"SMITH MLA", true},
                   {"SMITH MLC", true},   {"SMITH MP", true},    {"SMITH QC", true},
                   {"SMITH SNR", true},   {"jnr smith", true},   {"JOHN III SMITH", true},
                   {"SMITH JNR.", false}, {"SMITH Q.C.", false}, {"JPMORGAN", false},
                   {"IVY", false},        {"SMITH JR", false},   {"", false},
               });
}

// AS ABOVE matches in any case as two words with exactly one blank between them, anywhere in the
// line. Blanks around it count as word breaks, but a tab does not. The description is put in
// brackets at the end of the message.
TEST(V1212, AsAboveAsWholeWords) {
    ExpectRule(WithDesc(CheckV1212, "Postal address for service of notice - Street address"),
               "V1212 - 'AS ABOVE' is invalid (Postal address for service of notice - Street "
               "address)",
               {
                   {"AS ABOVE", true},
                   {"as above", true},
                   {"  AS ABOVE  ", true},
                   {"SAME AS ABOVE PLEASE", true},
                   {"AS ABOVE.", false},
                   {"HAS ABOVE", false},
                   {"AS  ABOVE", false},
                   {"\tAS ABOVE", false}, // the street line is not trimmed
                   {"", false},
               });
}

// CheckV1215 already has the (value, message, add-CR) shape, so it goes to ExpectRule without
// WithDesc. A title must match a table entry whole, case aside, with single blanks between words.
// A leading blank or a trailing full stop makes it unknown, and an empty title passes.
TEST(V1215, TitleCodeFromTheTitleTable) {
    ExpectRule(CheckV1215, "V1215 - Check individual title code",
               {
                   {"MR", false},
                   {"mr", false},
                   {"Dr", false},
                   {"air cdre", false},
                   {"RT REV BISHOP", false},
                   {"WO2", false},
                   {"", false},
                   {"MISTER", true},
                   {"Doctor", true},
                   {" MR", true},
                   {"Mr.", true},
                   {"AIR  CDRE", true},
               });
}

// Looked up whole and case aside like the titles; a trailing blank makes the suffix unknown.
TEST(V1216, SuffixCodeFromTheSuffixTable) {
    ExpectRule(CheckV1216, "V1216 - Check individual suffix code",
               {
                   {"JNR", false},
                   {"iii", false},
                   {"Qc", false},
                   {"", false},
                   {"JR", true},
                   {"Junior", true},
                   {"ESQ ", true},
               });
}

// Only the first character is judged and it must be a letter of either case; a digit, blank or
// apostrophe there fails, and an empty name passes.
TEST(V1217, MustStartWithALetter) {
    ExpectRule(WithDesc(CheckV1217, "First name"),
               "V1217 - First name - Check individual name. (Must start with a letter)",
               {
                   {"John", false},
                   {"john", false},
                   {"Z", false},
                   {"", false},
                   {"1John", true},
                   {" John", true},
                   {"'Ohn", true},
               });
}

// Fails only when the first name is empty and other given names are present. A first name of one
// blank counts as given. The message carries no rule code, and only the plain form without a
// carriage return is checked.
TEST(V301D, FirstNameRequiredWithOtherGivenNames) {
    struct {
        std::string_view FirstName, OtherNames;
        bool Fails;
    } const cases[] = {
        {"", "PETER", true}, {"JOHN", "PETER", false}, {"", "", false},
        {"JOHN", "", false}, {" ", "PETER", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("first \"" + std::string(c.FirstName) + "\", other \"" +
                     std::string(c.OtherNames) + "\"");
        std::string message = Earlier;
        EXPECT_EQ(CheckV301D(c.FirstName, c.OtherNames, message, false), c.Fails);
        EXPECT_EQ(message, c.Fails ? Earlier + "Firstname field is required" : Earlier);
    }
}

// Fails on three equal letters in a row with case ignored, so AaA fails. Three digits, three
// hyphens and letters split by blanks pass. The description ends the message in brackets.
TEST(M501, ThreeEqualLettersInARow) {
    ExpectRule(WithDesc(CheckM501, "Family name"),
               "M501 - Name field contains repeated alphas (Family name)",
               {
                   {"SMIIITH", true},
                   {"smmmith", true},
                   {"AaA", true},
                   {"SMITH", false},
                   {"WILLIAMS", false},
                   {"111", false},
                   {"---", false},
                   {"A A A", false},
                   {"", false},
               });
}

// Like V138C, a doubled blank, apostrophe, full stop or hyphen fails while outer blanks are
// ignored. Doubled letters are not its concern.
TEST(M502, RepeatedPunctuation) {
    ExpectRule(WithDesc(CheckM502, "Name"), "M502 - Name field contains repeated characters (Name)",
               {
                   {"SMITH  PTY LTD", true},
                   {"SMITH''S", true},
                   {"A..B", true},
                   {"SMITH--JONES", true},
                   {"SMITH PTY LTD", false},
                   {"  SMITH  ", false},
                   {"JOHNSSON", false},
               });
}

// Fails only when the value is non-empty and every character is a digit; a single blank anywhere
// makes it pass, unlike V138B.
TEST(M503, EveryCharacterADigit) {
    ExpectRule(WithDesc(CheckM503, "Agent contact name"),
               "M503 - Name field contains all numerics (Agent contact name)",
               {
                   {"12345", true},
                   {"0", true},
                   {"12 345", false},
                   {" 123", false},
                   {"123A", false},
                   {"", false},
                   {"   ", false},
               });
}

// Fails when a family name is given and the first name is empty; with no family name it never
// fails. The description is a separate argument, so this rule bypasses WithDesc.
TEST(M505, FirstNameBlankWithFamilyName) {
    struct {
        std::string_view Family, First;
        bool Fails;
    } const cases[] = {
        {"SMITH", "", true},
        {"SMITH", "JOHN", false},
        {"", "", false},
        {"", "JOHN", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("family \"" + std::string(c.Family) + "\", first \"" + std::string(c.First) +
                     "\"");
        std::string message = Earlier;
        EXPECT_EQ(CheckM505(c.Family, c.First, "First name", message, false), c.Fails);
        EXPECT_EQ(message,
                  c.Fails ? Earlier + "M505 - First name field is blank (First name)" : Earlier);
    }
}

TEST(M506, WordSplitBetweenTwoNameLines) {
    const std::string full37(37, 'A');
    const std::string letter38 = full37 + "B";
    const std::string blank38 = full37 + " ";
    const std::string letter39 = letter38 + "C";
    struct {
        std::string_view Line1, Line2;
        bool Fails;
    } const cases[] = {
        {letter38, "HOLDINGS", true}, {letter38, "  ", true}, {blank38, "HOLDINGS", false},
        {full37, "HOLDINGS", false},  {letter39, "X", false}, {letter38, "", false},
        {letter38, " ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line 1 of " + std::to_string(c.Line1.size()) + " ending '" +
                     std::string(1, c.Line1.back()) + "', line 2 \"" + std::string(c.Line2) + "\"");
        std::string message = Earlier;
        EXPECT_EQ(CheckM506(c.Line1, c.Line2, "Name", message, false), c.Fails);
        EXPECT_EQ(message,
                  c.Fails
                      ? Earlier + "M506 - Words are not to be split between name lines 1 and two "
                                  "(Name)"
                      : Earlier);
    }
}

} // namespace
