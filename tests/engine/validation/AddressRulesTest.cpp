/*
 * Tests the address helpers IsStateCode and HasStateCode and the V210 address edits. Every edit
 * has the same function-pointer shape. It takes the address, its code, a description, a message
 * string to append to and an add-CR flag, and returns true when the address fails. One
 * table-driven test runs every address in AddressCases through every rule in Rules. The letters in
 * a case's Fails string choose which rules must fail and append their exact message, and which
 * must pass and leave the message unchanged.
 */
#include "engine/validation/AddressRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Accepts the eight codes in any letter case after trimming blanks and tabs. Dots, inner blanks,
// extra characters and the empty string all fail.
TEST(IsStateCode, EightCodesInAnyCaseTrimmed) {
    for (std::string_view code :
         {"NSW", "VIC", "ACT", "QLD", "TAS", "SA", "WA", "NT", "nsw", " Vic ", "\tqld"})
        EXPECT_TRUE(IsStateCode(code)) << code;
    for (std::string_view text : {"", "N.S.W", "NSWX", "S A", "NEW SOUTH WALES", "QLD4000", "AU"})
        EXPECT_FALSE(IsStateCode(text)) << text;
}

TEST(HasStateCode, SpacedFormsAndWholeWords) {
    // HasStateCode looks for a code as a word of its own, in any case, and for its blank-split
    // forms. A code joined to other letters or digits, as in "NSW2010" or "TASMAN", does not
    // count.
    struct {
        std::string_view Suburb;
        bool Expected;
    } const cases[] = {
        // A state code as a word of its own.
        {"SURRY HILLS NSW", true},
        {"nsw surry hills", true},
        {"ST KILDA  VIC", true},
        {"  WA  ", true},
        {"NT", true},
        {"SURRY HILLS", false},
        {"SURRY HILLS NSW2010", false},
        {"NEWSTEAD", false},
        {"TASMAN", false},
        {"VICTORIA PARK", false},
        {"", false},
        // The spaced forms, after a blank, before a blank or as the whole suburb.
        {"SURRY HILLS N S W", true},
        {"n s w", true},
        {"X NS W", true},
        {"X N SW", true},
        {"X Q L D", true},
        {"X QL D", true},
        {"X Q LD", true},
        {"X V I C", true},
        {"X VI C", true},
        {"X V IC", true},
        {"X T A S", true},
        {"X TA S", true},
        {"X T AS", true},
        {"X A C T", true},
        {"X AC T", true},
        {"X A CT", true},
        {"X S A", true},
        {"X N T", true},
        {"X W A", true},
        {"N T CENTRAL", true},
        {"HILLS A ROAD", true}, // "S A" followed by a blank is enough
        {"HILLS A", false},     // "S A" neither after nor before a blank
        {"KINGS ABBEY", false},
        {"EAST ASHFIELD", false},
    };
    // The suburb is quoted in the failure output so that leading and trailing blanks can be seen.
    for (const auto& c : cases)
        EXPECT_EQ(HasStateCode(c.Suburb), c.Expected) << '"' << c.Suburb << '"';
}

using TAddressRule = bool (*)(const TAddressValues&, std::string_view, std::string_view,
                              std::string&, bool);

// Each rule with its code, the description it is run with and its whole message.
struct TRule {
    // Matched against the letters in TAddressCase::Fails.
    char Letter;
    TAddressRule Check;
    std::string_view Code;
    std::string_view Desc;
    std::string_view Msg;
};

// Each expected message is the code, " - ", the edit's fixed text, and then Desc in parentheses.
// Desc is passed to the check, so the parenthesised part comes from the argument and not from the
// rule.
const TRule Rules[] = {
    {'A', CheckV210A, "V210A", "Current postal address - Suburb/Town",
     "V210A - Suburb/town contains numerics (Current postal address - Suburb/Town)"},
    {'B', CheckV210B, "V210B", "Postal address for service of notice - Suburb/town",
     "V210B - Suburb/town has State code present (Postal address for service of notice - "
     "Suburb/town)"},
    {'C', CheckV210C, "V210C", "Current postal address - State",
     "V210C - Australian address details incomplete (Current postal address - State)"},
    {'D', CheckV210D, "V210D", "Current postal address - Country",
     "V210D - Overseas address details incomplete (Current postal address - Country)"},
    {'E', CheckV210E, "V210E", "Current postal address - Postcode",
     "V210E - State, postcode, or country requires checking (Current postal address - "
     "Postcode)"},
    {'F', CheckV210F, "V210F", "Current postal address - Street name and number",
     "V210F - State, postcode, or country requires checking (Current postal address - Street "
     "name and number)"},
    {'G', CheckV210G, "V210G", "Current postal address - State",
     "V210G - Postcode must be present (Current postal address - State)"},
    {'H', CheckV210H, "V210H", "Current postal address - Postcode",
     "V210H - State must be present (Current postal address - Postcode)"},
    {'K', CheckV210K, "V210K", "Current postal address - Country",
     "V210K - Country cannot be Australia (Current postal address - Country)"},
};

// An address and the letters of the V210 edits it fails.
struct TAddressCase {
    TAddressValues Address;
    // Letters of the rules expected to return true, in any order, since only find is used. A
    // letter that is absent means the rule must return false.
    std::string_view Fails;
};

// The address fields are street, suburb, state, postcode and country, in that order. For example,
// the Auckland case has no state, a postcode and a foreign country, so it fails C, E and H. "
// australia " counts as Australia for K after trimming and case folding, while "AUSTRALIAN" does
// not.
const TAddressCase AddressCases[] = {
    {{"", "", "", "", ""}, ""},
    {{"1 GEORGE ST", "SYDNEY", "NSW", "2000", ""}, ""},
    {{"1 GEORGE ST", "SYDNEY", "NSW", "", ""}, "CG"},
    {{"1 GEORGE ST", "SYDNEY", "", "2000", ""}, "CH"},
    {{"", "SYDNEY", "NSW", "2000", ""}, "C"},
    {{"1 GEORGE ST", "", "NSW", "2000", ""}, "C"},
    {{"", "", "NSW", "", ""}, "CG"},
    {{"1 GEORGE ST", "SYDNEY", "", "", ""}, "F"},
    {{"", "SYDNEY", "", "", ""}, "F"},
    {{"1 GEORGE ST", "", "", "", ""}, "F"},
    {{"1 RUE DE RIVOLI", "PARIS 75001", "", "", "FRANCE"}, ""},
    {{"", "PARIS 75001", "", "", "FRANCE"}, "D"},
    {{"1 RUE DE RIVOLI", "", "", "", "FRANCE"}, "D"},
    {{"", "", "", "", "FRANCE"}, "D"},
    {{"1 GEORGE ST", "SYDNEY", "NSW", "2000", "FRANCE"}, "E"},
    {{"1 QUEEN ST", "AUCKLAND", "", "1010", "NEW ZEALAND"}, "CEH"},
    {{"1 GEORGE ST", "SYDNEY", "NSW", "2000", " australia "}, "EK"},
    {{"1 GEORGE ST", "SYDNEY", "", "", "Australia"}, "K"},
    {{"1 GEORGE ST", "SYDNEY", "", "", "AUSTRALIAN"}, ""},
    {{"1 GEORGE ST", "SYDNEY2000", "NSW", "2000", ""}, "A"},
    {{"1 CROWN ST", "SURRY HILLS NSW", "NSW", "2010", ""}, "B"},
    {{"1 CROWN ST", "SURRY HILLS N S W", "NSW", "2010", ""}, "B"},
    {{"1 CROWN ST", "SURRY HILLS NSW2010", "NSW", "2010", ""}, "A"},
    {{"1 MAIN ST", "SPRINGFIELD WA", "", "", "USA"}, ""},
    // A country of blanks is not empty, yet not Australia either.
    {{"1 GEORGE ST", "SYDNEY", "", "", " "}, ""},
};

TEST(AddressEdits, EachEditFailsOnItsCombinationAndAppendsItsMessage) {
    // A non-empty starting message shows that a failing rule appends to it rather than replacing
    // it.
    const std::string earlier = "Earlier message";
    for (const TAddressCase& c : AddressCases) {
        const TAddressValues& a = c.Address;
        SCOPED_TRACE("street \"" + std::string(a.Street) + "\", suburb \"" + std::string(a.Suburb) +
                     "\", state \"" + std::string(a.State) + "\", postcode \"" +
                     std::string(a.Postcode) + "\", country \"" + std::string(a.Country) + "\"");
        for (const TRule& rule : Rules) {
            SCOPED_TRACE(rule.Code);
            // A rule must fail exactly when its letter occurs in the case's Fails string.
            const bool fails = c.Fails.find(rule.Letter) != std::string_view::npos;
            std::string message = earlier;
            // add-CR is false here, so the expected message has no trailing carriage return.
            EXPECT_EQ(rule.Check(a, rule.Code, rule.Desc, message, false), fails);
            // A passing rule must leave the earlier text untouched.
            EXPECT_EQ(message, fails ? earlier + std::string(rule.Msg) : earlier);
        }
    }
}

TEST(AddressEdits, CarriageReturnOnlyWhenAsked) {
    const TAddressValues overseas{"", "", "", "", "AUSTRALIA"};
    std::string message;
    // With add-CR true, '\r' follows the message, and the description passed in, "Country", is the
    // text that appears in the parentheses.
    EXPECT_TRUE(CheckV210K(overseas, "V210K", "Country", message, true));
    EXPECT_EQ(message, "V210K - Country cannot be Australia (Country)\r");
}

} // namespace
