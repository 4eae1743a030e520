/*
 * Checks the request-level validation rules, each of which reads a form's tag values through
 * TTagValueSource and returns whether the form breaks it. Forms are maps from tag to value wrapped
 * in TMapTags. With, Without, EachMissing, EachRequest and Join build each rule's case table from
 * the complete Individual and NonIndividual forms. AllRules gathers the tables for a parameterised
 * suite with one instance per rule code, checking both the result and the exact appended message.
 * The RequestRulesTogether tests run every rule on one form through FailingCodes and compare the
 * ordered list of failing codes.
 */
#include "engine/validation/RequestRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using TTags = std::map<std::string, std::string, std::less<>>;

// Tag values of a form held in a map; an absent tag reads as empty, as on a built form.
class TMapTags : public TTagValueSource {
public:
    explicit TMapTags(TTags Values) : Values(std::move(Values)) {}

    // The view points into the stored string, so it stays valid only while this object lives. A
    // tag that is not in the map reads as the same empty text as a tag set to empty.
    std::string_view TagValue(std::string_view Tag) const override {
        auto it = Values.find(Tag);
        return it == Values.end() ? std::string_view() : std::string_view(it->second);
    }

private:
    // The map's std::less<> comparator lets find take a string_view without building a
    // std::string.
    TTags Values;
};

using TCheck = bool (*)(const TTagValueSource&, std::string&, bool);

// Label goes to SCOPED_TRACE; Fails is the result the rule must return for Tags.
struct TCase {
    std::string Label;
    TTags Tags;
    bool Fails;
};

// Code names the gtest instance, and Message is the whole text a failing rule must append,
// trailing blanks included.
struct TRule {
    std::string Code;
    TCheck Check;
    std::string Message;
    std::vector<TCase> Cases;
};

// Named outcomes so the tables read as Fails or Passes instead of bare booleans.
constexpr bool Fails = true;
constexpr bool Passes = false;

// Base is taken by value, so the caller's form is never changed. Each listed tag is added or
// overwritten; With(Individual, {{"BFF", "N"}}) is the individual form with only BFF replaced.
TTags With(TTags Base, const TTags& Changes) {
    for (const auto& [tag, value] : Changes)
        Base[tag] = value;
    return Base;
}

// Erasing a tag that is not there leaves the copy as it was, so nested Without calls on the same
// tag do no harm.
TTags Without(TTags Base, const std::string& Tag) {
    Base.erase(Tag);
    return Base;
}

// One case per listed tag, each taking that tag away from a complete form.
std::vector<TCase> EachMissing(const std::string& Label, const TTags& Complete,
                               std::initializer_list<std::string> Tags, bool Outcome) {
    std::vector<TCase> cases;
    for (const auto& tag : Tags)
        cases.push_back({Label + " without " + tag, Without(Complete, tag), Outcome});
    return cases;
}

// One case per listed request answered "Y" on top of Base.
std::vector<TCase> EachRequest(const std::string& Label, const TTags& Base,
                               std::initializer_list<std::string> Requests, bool Outcome) {
    std::vector<TCase> cases;
    // Setting the request on top of Base overwrites any value Base already held for that tag.
    for (const auto& tag : Requests)
        cases.push_back({Label + " with " + tag, With(Base, {{tag, "Y"}}), Outcome});
    return cases;
}

// Concatenates the parts in order; the order only affects which trace label appears first.
std::vector<TCase> Join(std::initializer_list<std::vector<TCase>> Parts) {
    std::vector<TCase> all;
    for (const auto& part : Parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// BFF set to Y with every tag the individual rules ask for. It sets no request, so it fails only
// V1924A, as NoRequestFailsOnlyTheTypeOfChange shows.
const TTags Individual = {{"BFF", "Y"},        {"ABF", "CITIZEN"},   {"ABD", "M"},
                          {"ABQ", "19700101"}, {"AAD", "123456782"}, {"ABH", "1 MAIN ST"},
                          {"IJC", "PO BOX 1"}};
// The same idea with BFF set to N and AAU in place of the individual tags.
const TTags NonIndividual = {{"BFF", "N"},
                             {"AAU", "EXAMPLE HOLDINGS PTY LTD"},
                             {"AAD", "123456782"},
                             {"ABH", "1 MAIN ST"},
                             {"IJC", "PO BOX 1"}};

// The twelve request tags. A request counts only when its value is exactly upper-case Y, as the
// lower-case and N cases below show.
const std::initializer_list<std::string> AllRequests = {"BFI", "BFJ", "BFG", "BFH", "FPE", "FPH",
                                                        "FPI", "FPC", "FPD", "BFM", "BFL", "BFK"};
// The five FP requests, used wherever a rule treats any one of them alike.
const std::initializer_list<std::string> ActivityStatementRequests = {"FPE", "FPH", "FPI", "FPC",
                                                                      "FPD"};

// V1924C and V1924D: adding or receiving through ELS against deleting, ceasing or deceased.
std::vector<TCase> AddAndRemoveCases() {
    std::vector<TCase> cases;
    // Crosses FPE and FPC with FPH, FPD and BFM into six failing pairs. The passing cases show
    // that requests on the same side never clash, that FPI is not on either side, and that a
    // lower-case y on either side is not a request. V1924C and V1924D share these cases, so both
    // must fail on exactly the same inputs.
    for (const char* add : {"FPE", "FPC"})
        for (const char* remove : {"FPH", "FPD", "BFM"})
            cases.push_back(
                {std::string(add) + " with " + remove, {{add, "Y"}, {remove, "Y"}}, Fails});
    return Join({cases,
                 {{"FPE alone", {{"FPE", "Y"}}, Passes},
                  {"FPC alone", {{"FPC", "Y"}}, Passes},
                  {"FPE with FPC", {{"FPE", "Y"}, {"FPC", "Y"}}, Passes},
                  {"FPH, FPD and BFM", {{"FPH", "Y"}, {"FPD", "Y"}, {"BFM", "Y"}}, Passes},
                  {"FPE with FPI", {{"FPE", "Y"}, {"FPI", "Y"}}, Passes},
                  {"FPE with lower-case FPH", {{"FPE", "Y"}, {"FPH", "y"}}, Passes},
                  {"lower-case FPC with BFM", {{"FPC", "y"}, {"BFM", "Y"}}, Passes}}});
}

// Forms with every request in lower case or answered N fail V1924A just like an empty form,
// because only upper-case Y counts.
std::vector<TRule> CombinationRules() {
    TTags everyRequestLower;
    TTags everyRequestNo;
    for (const auto& tag : AllRequests) {
        everyRequestLower[tag] = "y";
        everyRequestNo[tag] = "N";
    }
    // V1924B fails when BFJ is asked with BFI, BFG or BFH. V1924F fails when BFM is asked with any
    // request except BFJ, BFL and BFK. V1924G fails on BFK with BFL. The messages are compared
    // whole, so the trailing blank in V1924E's text is required.
    return {
        {"V1924A", CheckV1924A, "V1924A - Type of change must be present",
         Join({EachRequest("only", {}, AllRequests, Passes),
               {{"no request", {}, Fails},
                {"no request for a complete individual", Individual, Fails},
                {"every request answered N", everyRequestNo, Fails},
                {"every request in lower case", everyRequestLower, Fails}}})},
        {"V1924B", CheckV1924B, "V1924B - Invalid request combinations",
         Join({EachRequest("BFJ", {{"BFJ", "Y"}}, {"BFI", "BFG", "BFH"}, Fails),
               {{"BFJ alone", {{"BFJ", "Y"}}, Passes},
                {"BFJ with FPE and BFM", {{"BFJ", "Y"}, {"FPE", "Y"}, {"BFM", "Y"}}, Passes},
                {"BFI, BFG and BFH", {{"BFI", "Y"}, {"BFG", "Y"}, {"BFH", "Y"}}, Passes},
                {"BFJ with lower-case BFH", {{"BFJ", "Y"}, {"BFH", "y"}}, Passes}}})},
        {"V1924C", CheckV1924C, "V1924C - Invalid request combinations", AddAndRemoveCases()},
        {"V1924D", CheckV1924D, "V1924D - Invalid request combinations", AddAndRemoveCases()},
        {"V1924E",
         CheckV1924E,
         "V1924E - Invalid request combinations ",
         {{"FPI with BFM", {{"FPI", "Y"}, {"BFM", "Y"}}, Fails},
          {"FPI alone", {{"FPI", "Y"}}, Passes},
          {"BFM alone", {{"BFM", "Y"}}, Passes},
          {"FPI with BFM answered N", {{"FPI", "Y"}, {"BFM", "N"}}, Passes}}},
        {"V1924F", CheckV1924F, "V1924F - Invalid request combinations",
         Join({EachRequest("BFM", {{"BFM", "Y"}},
                           {"BFI", "BFG", "BFH", "FPE", "FPH", "FPI", "FPC", "FPD"}, Fails),
               EachRequest("BFM", {{"BFM", "Y"}}, {"BFJ", "BFL", "BFK"}, Passes),
               {{"BFM alone", {{"BFM", "Y"}}, Passes},
                {"BFI without BFM", {{"BFI", "Y"}, {"FPE", "Y"}}, Passes},
                {"lower-case BFM with BFI", {{"BFM", "y"}, {"BFI", "Y"}}, Passes}}})},
        {"V1924G",
         CheckV1924G,
         "V1924G - Invalid request combinations",
         {{"BFK with BFL", {{"BFK", "Y"}, {"BFL", "Y"}}, Fails},
          {"BFK alone", {{"BFK", "Y"}}, Passes},
          {"BFL alone", {{"BFL", "Y"}}, Passes},
          {"BFK with lower-case BFL", {{"BFK", "Y"}, {"BFL", "y"}}, Passes}}},
    };
}

// V1132 fails on FPH or FPD unless FPI is asked in upper case. V1133 fails on FPC unless FPE or
// FPI is asked, and still fails if FPH is asked too. V1141 fails only for FPC with one of three
// agent numbers written as exactly eight digits; the same digits without leading zeros, or with an
// extra digit, pass.
std::vector<TRule> ActivityStatementRules() {
    // Holds both AAD and EBN, so V1932 fails for any FP request on this form and passes for the BF
    // requests.
    const TTags tfnAndAbn = {{"AAD", "123456782"}, {"EBN", "53004085616"}};
    return {
        {"V1128A",
         CheckV1128A,
         "V1128A - Australian Business Number absent",
         {{"division without ABN", {{"ECY", "001"}}, Fails},
          {"division with ABN", {{"ECY", "001"}, {"EBN", "53004085616"}}, Passes},
          {"ABN alone", {{"EBN", "53004085616"}}, Passes},
          {"neither", {}, Passes}}},
        {"V1132",
         CheckV1132,
         "V1132 - Transaction only valid for existing clients",
         {{"FPH alone", {{"FPH", "Y"}}, Fails},
          {"FPD alone", {{"FPD", "Y"}}, Fails},
          {"FPH with lower-case FPI", {{"FPH", "Y"}, {"FPI", "y"}}, Fails},
          {"FPH with FPI", {{"FPH", "Y"}, {"FPI", "Y"}}, Passes},
          {"FPD with FPI", {{"FPD", "Y"}, {"FPI", "Y"}}, Passes},
          {"FPI alone", {{"FPI", "Y"}}, Passes},
          {"no activity statement request", {{"BFI", "Y"}}, Passes}}},
        {"V1133",
         CheckV1133,
         "V1133 - Transaction valid only for existing or added clients",
         {{"FPC alone", {{"FPC", "Y"}}, Fails},
          {"FPC with lower-case FPE", {{"FPC", "Y"}, {"FPE", "y"}}, Fails},
          {"FPC with FPE and FPH", {{"FPC", "Y"}, {"FPE", "Y"}, {"FPH", "Y"}}, Fails},
          {"FPC with FPI and FPH", {{"FPC", "Y"}, {"FPI", "Y"}, {"FPH", "Y"}}, Fails},
          {"FPC with FPE", {{"FPC", "Y"}, {"FPE", "Y"}}, Passes},
          {"FPC with FPI", {{"FPC", "Y"}, {"FPI", "Y"}}, Passes},
          {"FPH without FPC", {{"FPH", "Y"}}, Passes}}},
        {"V1136",
         CheckV1136,
         "V1136 - Transaction cannot add an existing client",
         {{"FPI with FPE", {{"FPI", "Y"}, {"FPE", "Y"}}, Fails},
          {"FPI alone", {{"FPI", "Y"}}, Passes},
          {"FPE alone", {{"FPE", "Y"}}, Passes}}},
        {"V1141",
         CheckV1141,
         "V1141 - ELS activity Statement request is not valid for this taxagent number",
         {{"FPC from 00001333", {{"FPC", "Y"}, {"AAE", "00001333"}}, Fails},
          {"FPC from 00001010", {{"FPC", "Y"}, {"AAE", "00001010"}}, Fails},
          {"FPC from 00001118", {{"FPC", "Y"}, {"AAE", "00001118"}}, Fails},
          {"FPC from 1333 without leading zeros", {{"FPC", "Y"}, {"AAE", "1333"}}, Passes},
          {"FPC from 000013330", {{"FPC", "Y"}, {"AAE", "000013330"}}, Passes},
          {"FPC from another agent", {{"FPC", "Y"}, {"AAE", "00001334"}}, Passes},
          {"FPC without agent", {{"FPC", "Y"}}, Passes},
          {"00001333 without FPC", {{"FPE", "Y"}, {"AAE", "00001333"}}, Passes}}},
        {"V1932", CheckV1932, "V1932 - Delete TFN or ABN . ",
         Join({EachRequest("TFN and ABN", tfnAndAbn, ActivityStatementRequests, Fails),
               EachRequest("TFN and ABN", tfnAndAbn, {"BFI", "BFJ", "BFG", "BFH", "BFM"}, Passes),
               {{"FPE with TFN only", {{"FPE", "Y"}, {"AAD", "123456782"}}, Passes},
                {"FPE with ABN only", {{"FPE", "Y"}, {"EBN", "53004085616"}}, Passes},
                {"lower-case FPE with both", With(tfnAndAbn, {{"FPE", "y"}}), Passes}}})},
    };
}

// With BFI, every tag listed for the client's kind must be present, though IJC is not needed. The
// no-date-of-birth and no-name cases show that BFJ and BFH trigger V1925A and V1925B, while BFG,
// FPE, BFM and BFK do not. Each rule judges only forms whose BFF marks its own kind, and BFG rules
// ignore ABH.
std::vector<TRule> IncomeTaxDetailRules() {
    // Complete forms already asking BFI, from which EachMissing drops one tag per case.
    const TTags addIndividual = With(Individual, {{"BFI", "Y"}});
    const TTags addNonIndividual = With(NonIndividual, {{"BFI", "Y"}});
    return {
        {"V1925A", CheckV1925A, "V1925 - Individual details required",
         Join({EachMissing("BFI", addIndividual, {"ABF", "ABD", "ABQ", "AAD", "ABH"}, Fails),
               EachRequest("no date of birth", Without(Individual, "ABQ"), {"BFI", "BFJ", "BFH"},
                           Fails),
               EachRequest("no date of birth", Without(Individual, "ABQ"), {"BFG", "FPE", "BFM"},
                           Passes),
               {{"BFI complete", addIndividual, Passes},
                {"BFI without notice street", Without(addIndividual, "IJC"), Passes},
                {"BFI as non-individual without date of birth",
                 With(Without(addIndividual, "ABQ"), {{"BFF", "N"}}), Passes}}})},
        {"V1925B", CheckV1925B, "V1925B - Non-individual details required ",
         Join({EachMissing("BFI", addNonIndividual, {"AAU", "AAD", "ABH"}, Fails),
               EachRequest("no name", Without(NonIndividual, "AAU"), {"BFI", "BFJ", "BFH"}, Fails),
               EachRequest("no name", Without(NonIndividual, "AAU"), {"BFG", "FPE", "BFK"}, Passes),
               {{"BFI complete", addNonIndividual, Passes},
                {"BFI as individual without name",
                 With(Without(addNonIndividual, "AAU"), {{"BFF", "Y"}}), Passes}}})},
        {"V1925E",
         CheckV1925E,
         "V1925E - Change of name requires previous individual name",
         {{"BFG without previous family name", With(Individual, {{"BFG", "Y"}}), Fails},
          {"BFG with previous family name", With(Individual, {{"BFG", "Y"}, {"ABT", "JONES"}}),
           Passes},
          {"non-individual BFG without previous family name", With(NonIndividual, {{"BFG", "Y"}}),
           Passes},
          {"no BFG", Individual, Passes}}},
        {"V1925F",
         CheckV1925F,
         "V1925F - Change of name requires previous non-individual name ",
         {{"BFG without previous name", With(NonIndividual, {{"BFG", "Y"}}), Fails},
          {"BFG with previous name", With(NonIndividual, {{"BFG", "Y"}, {"APP", "OLD PTY LTD"}}),
           Passes},
          {"individual BFG without previous name", With(Individual, {{"BFG", "Y"}}), Passes},
          {"no BFG", NonIndividual, Passes}}},
        {"V1933A", CheckV1933A, "V1933A - Individual details required ",
         Join({EachMissing("BFG", With(Individual, {{"BFG", "Y"}, {"ABT", "JONES"}}),
                           {"ABF", "ABD", "ABQ", "AAD"}, Fails),
               {{"BFG complete", With(Individual, {{"BFG", "Y"}, {"ABT", "JONES"}}), Passes},
                {"BFG without street", Without(With(Individual, {{"BFG", "Y"}}), "ABH"), Passes},
                {"no BFG without sex code", Without(With(Individual, {{"BFI", "Y"}}), "ABD"),
                 Passes},
                {"non-individual BFG", With(NonIndividual, {{"BFG", "Y"}}), Passes}}})},
        {"V1933B", CheckV1933B, "V1933B - Non-individual details required ",
         Join({EachMissing("BFG", With(NonIndividual, {{"BFG", "Y"}}), {"AAU", "AAD"}, Fails),
               {{"BFG complete", With(NonIndividual, {{"BFG", "Y"}}), Passes},
                {"BFG without street", Without(With(NonIndividual, {{"BFG", "Y"}}), "ABH"), Passes},
                {"individual BFG without name", With(Individual, {{"BFG", "Y"}}), Passes}}})},
    };
}

// With an FP request, the form needs its kind's name tags and IJC, plus AAD or EBN. Dropping AAD
// fails only when EBN is absent as well, and ABH is never required. Any of the five FP requests
// triggers the rule, as the EachRequest cases show.
std::vector<TRule> ActivityStatementDetailRules() {
    const TTags addIndividual = With(Individual, {{"FPE", "Y"}});
    const TTags addNonIndividual = With(NonIndividual, {{"FPE", "Y"}});
    return {
        {"V1925C", CheckV1925C, "V1925C - Individual details incomplete",
         Join({EachMissing("FPE", addIndividual, {"ABF", "ABD", "ABQ", "IJC"}, Fails),
               EachRequest("no notice street", Without(Individual, "IJC"),
                           ActivityStatementRequests, Fails),
               {{"FPE complete", addIndividual, Passes},
                {"FPE with ABN but no TFN",
                 With(Without(addIndividual, "AAD"), {{"EBN", "53004085616"}}), Passes},
                {"FPE without TFN or ABN", Without(addIndividual, "AAD"), Fails},
                {"FPE without street", Without(addIndividual, "ABH"), Passes},
                {"no activity statement request", With(Without(Individual, "IJC"), {{"BFI", "Y"}}),
                 Passes},
                {"non-individual FPE without family name",
                 With(Without(addIndividual, "ABF"), {{"BFF", "N"}}), Passes}}})},
        {"V1925D", CheckV1925D, "V1925D - Non-individual details incomplete",
         Join({EachMissing("FPE", addNonIndividual, {"AAU", "IJC"}, Fails),
               EachRequest("no name", Without(NonIndividual, "AAU"), ActivityStatementRequests,
                           Fails),
               {{"FPE complete", addNonIndividual, Passes},
                {"FPE with ABN but no TFN",
                 With(Without(addNonIndividual, "AAD"), {{"EBN", "53004085616"}}), Passes},
                {"FPE without TFN or ABN", Without(addNonIndividual, "AAD"), Fails},
                {"FPE without street", Without(addNonIndividual, "ABH"), Passes},
                {"no activity statement request",
                 With(Without(NonIndividual, "AAU"), {{"BFI", "Y"}}), Passes},
                {"individual FPE without name",
                 With(Without(addNonIndividual, "AAU"), {{"BFF", "Y"}}), Passes}}})},
    };
}

// V1926A and V1926B fail when a form of one kind fills in tags that belong to the other kind,
// though ABT does not count for V1926B. V1927B fails on BFM for a non-individual. V1928A and
// V1928B need IJB and BFY whenever BFK or BFL is asked in upper case, plus their kind's details,
// and either request triggers either rule.
std::vector<TRule> ClientKindRules() {
    const TTags deceased = With(Individual, {{"BFM", "Y"}});
    // Complete individual form asking BFK with IJB and BFY filled in; dropping any one listed tag
    // must fail V1928A.
    const TTags returnsIndividual =
        With(Individual, {{"BFK", "Y"}, {"IJB", "2005"}, {"BFY", "NO INCOME"}});
    const TTags returnsNonIndividual =
        With(NonIndividual, {{"BFL", "Y"}, {"IJB", "2005"}, {"BFY", "CEASED TRADING"}});
    return {
        {"V1926A",
         CheckV1926A,
         "V1926A - Non-individual details not required ",
         {{"individual with name", With(Individual, {{"AAU", "EXAMPLE PTY LTD"}}), Fails},
          {"individual without name", Individual, Passes},
          {"non-individual with name", NonIndividual, Passes}}},
        {"V1926B", CheckV1926B, "V1926B - Individual details not required ",
         Join({{{"non-individual with family name", With(NonIndividual, {{"ABF", "CITIZEN"}}),
                 Fails},
                {"non-individual with sex code", With(NonIndividual, {{"ABD", "F"}}), Fails},
                {"non-individual with date of birth", With(NonIndividual, {{"ABQ", "19700101"}}),
                 Fails},
                {"non-individual without them", NonIndividual, Passes},
                {"non-individual with previous family name",
                 With(NonIndividual, {{"ABT", "JONES"}}), Passes},
                {"individual with them", Individual, Passes}}})},
        {"V1927A", CheckV1927A, "V1927A - Individual details incomplete ",
         Join({EachMissing("BFM", deceased, {"ABF", "ABD", "ABQ", "AAD"}, Fails),
               {{"BFM complete", deceased, Passes},
                {"BFM without street", Without(deceased, "ABH"), Passes},
                {"no BFM without TFN", Without(Individual, "AAD"), Passes},
                {"non-individual BFM without family name", With(NonIndividual, {{"BFM", "Y"}}),
                 Passes}}})},
        {"V1927B",
         CheckV1927B,
         "V1927B - Cannot request taxpayer deceased for a non-individual entity ",
         {{"non-individual BFM", With(NonIndividual, {{"BFM", "Y"}}), Fails},
          {"individual BFM", deceased, Passes},
          {"non-individual without BFM", NonIndividual, Passes}}},
        {"V1928A", CheckV1928A, "V1928A - Either reason, year or individual details incomplete ",
         Join(
             {EachMissing("BFK", returnsIndividual, {"IJB", "BFY", "ABF", "ABD", "ABQ", "AAD"},
                          Fails),
              {{"BFK complete", returnsIndividual, Passes},
               {"BFL without year", Without(With(returnsIndividual, {{"BFL", "Y"}}), "IJB"), Fails},
               {"BFL alone without year",
                Without(With(Without(returnsIndividual, "BFK"), {{"BFL", "Y"}}), "IJB"), Fails},
               {"neither BFK nor BFL without year",
                Without(Without(returnsIndividual, "BFK"), "IJB"), Passes},
               {"lower-case BFK without year",
                Without(With(returnsIndividual, {{"BFK", "y"}}), "IJB"), Passes},
               {"non-individual BFK without family name",
                With(returnsIndividual, {{"BFF", "N"}, {"ABF", ""}}), Passes}}})},
        {"V1928B", CheckV1928B,
         "V1928B - Either reason, year or non-individual details incomplete ",
         Join({EachMissing("BFL", returnsNonIndividual, {"IJB", "BFY", "AAD", "AAU"}, Fails),
               {{"BFL complete", returnsNonIndividual, Passes},
                {"BFK without reasons",
                 Without(With(Without(returnsNonIndividual, "BFL"), {{"BFK", "Y"}}), "BFY"), Fails},
                {"neither BFK nor BFL without reasons",
                 Without(Without(returnsNonIndividual, "BFL"), "BFY"), Passes},
                {"individual BFL without name",
                 With(Without(returnsNonIndividual, "AAU"), {{"BFF", "Y"}}), Passes}}})},
    };
}

// Each group's vector is appended in turn. Codes must stay unique because they become the instance
// names.
std::vector<TRule> AllRules() {
    std::vector<TRule> all;
    for (auto part : {CombinationRules(), ActivityStatementRules(), IncomeTaxDetailRules(),
                      ActivityStatementDetailRules(), ClientKindRules()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class RequestRuleTest : public testing::TestWithParam<TRule> {};

// Starts from an empty message with no carriage return, so a failing rule must leave exactly its
// Message and a passing one an empty string.
TEST_P(RequestRuleTest, FailsExactlyOnItsConditionWithItsWholeMessage) {
    const TRule& rule = GetParam();
    for (const TCase& c : rule.Cases) {
        SCOPED_TRACE(c.Label);
        std::string message;
        EXPECT_EQ(rule.Check(TMapTags(c.Tags), message, false), c.Fails);
        EXPECT_EQ(message, c.Fails ? rule.Message : "");
    }
}

// The driver may hand in text that is already there; a failing rule adds to it and, when asked,
// ends its message with a carriage return; a passing rule leaves it alone.
TEST_P(RequestRuleTest, ExtendsTheGivenMessageText) {
    const TRule& rule = GetParam();
    // Both flags must end true, because a table with only failing or only passing cases could not
    // show that the rule tells the two apart.
    bool sawFailing = false;
    bool sawPassing = false;
    for (const TCase& c : rule.Cases) {
        SCOPED_TRACE(c.Label);
        // The text ends in a bar, so a rule that replaced the message instead of appending to it
        // would show in the comparison.
        std::string message = "earlier text|";
        rule.Check(TMapTags(c.Tags), message, true);
        EXPECT_EQ(message, c.Fails ? "earlier text|" + rule.Message + "\r" : "earlier text|");
        (c.Fails ? sawFailing : sawPassing) = true;
    }
    EXPECT_TRUE(sawFailing) << "the table has no failing case";
    EXPECT_TRUE(sawPassing) << "the table has no passing case";
}

// The generator uses the rule code as the instance name, for example
// CURequests/RequestRuleTest.FailsExactlyOnItsConditionWithItsWholeMessage/V1924A. gtest needs
// these names to be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CURequests, RequestRuleTest, testing::ValuesIn(AllRules()),
                         [](const testing::TestParamInfo<TRule>& info) { return info.param.Code; });

struct TNamedRule {
    const char* Code;
    TCheck Check;
};

// Rules that apply whatever BFF says. With the two kind arrays they list each of the 27 rules
// once, in the order FailingCodes reports them.
constexpr TNamedRule AnyClientRules[] = {
    {"V1924A", CheckV1924A}, {"V1924B", CheckV1924B}, {"V1924C", CheckV1924C},
    {"V1924D", CheckV1924D}, {"V1924E", CheckV1924E}, {"V1924F", CheckV1924F},
    {"V1924G", CheckV1924G}, {"V1128A", CheckV1128A}, {"V1132", CheckV1132},
    {"V1133", CheckV1133},   {"V1136", CheckV1136},   {"V1141", CheckV1141},
    {"V1932", CheckV1932}};
// Rules whose cases fail only when BFF is exactly Y.
constexpr TNamedRule IndividualRules[] = {{"V1925A", CheckV1925A}, {"V1925C", CheckV1925C},
                                          {"V1925E", CheckV1925E}, {"V1926A", CheckV1926A},
                                          {"V1927A", CheckV1927A}, {"V1928A", CheckV1928A},
                                          {"V1933A", CheckV1933A}};
// Rules whose cases fail only when BFF is exactly N.
constexpr TNamedRule NonIndividualRules[] = {{"V1925B", CheckV1925B}, {"V1925D", CheckV1925D},
                                             {"V1925F", CheckV1925F}, {"V1926B", CheckV1926B},
                                             {"V1927B", CheckV1927B}, {"V1928B", CheckV1928B},
                                             {"V1933B", CheckV1933B}};

// Runs every named rule on the same form with a fresh message each time and collects the failing
// codes in array order, so expected vectors must list codes in that order.
std::vector<std::string> FailingCodes(const TTags& Tags) {
    std::vector<std::string> codes;
    for (const auto& rules :
         {std::span<const TNamedRule>(AnyClientRules), std::span<const TNamedRule>(IndividualRules),
          std::span<const TNamedRule>(NonIndividualRules)})
        for (const auto& rule : rules) {
            std::string message;
            if (rule.Check(TMapTags(Tags), message, false))
                codes.push_back(rule.Code);
        }
    return codes;
}

std::vector<std::string> Codes(std::span<const TNamedRule> Rules) {
    std::vector<std::string> codes;
    for (const auto& rule : Rules)
        codes.push_back(rule.Code);
    return codes;
}

// Three forms that meet every rule: an individual asking BFI, a non-individual asking BFH, and an
// individual asking FPE and FPC with an AAE that is not among the numbers V1141 rejects.
TEST(RequestRulesTogether, SoundFormsPassEveryRule) {
    EXPECT_TRUE(FailingCodes(With(Individual, {{"BFI", "Y"}})).empty());
    EXPECT_TRUE(FailingCodes(With(NonIndividual, {{"BFH", "Y"}})).empty());
    EXPECT_TRUE(
        FailingCodes(With(Individual, {{"FPE", "Y"}, {"FPC", "Y"}, {"AAE", "12345678"}})).empty());
}

TEST(RequestRulesTogether, NoRequestFailsOnlyTheTypeOfChange) {
    EXPECT_EQ(FailingCodes(Individual), std::vector<std::string>{"V1924A"});
    EXPECT_EQ(FailingCodes(NonIndividual), std::vector<std::string>{"V1924A"});
}

// FPE with BFM breaks V1924C, V1924D and V1924F. V1927A stays silent because Individual already
// holds every tag it needs for BFM.
TEST(RequestRulesTogether, AddingActivityStatementsForTheDeceasedFailsTheCombinations) {
    EXPECT_EQ(FailingCodes(With(Individual, {{"FPE", "Y"}, {"BFM", "Y"}})),
              (std::vector<std::string>{"V1924C", "V1924D", "V1924F"}));
}

// Every request asked, every detail that one kind of client must have left out and every
// detail the other kind must not have filled in: each rule about the kind of client fails for
// its kind, and none fails when the client is neither an individual nor not.
TEST(RequestRulesTogether, OnlyAnIndividualOrNotGetsTheClientKindRules) {
    // ABF, ABD and AAU are filled in, but ABQ, AAD, ABH, IJC, IJB, BFY and EBN are not. So each
    // kind fails both its detail rules and the rule against the other kind's tags.
    TTags form = {{"ABF", "CITIZEN"}, {"ABD", "M"}, {"AAU", "EXAMPLE PTY LTD"}};
    for (const auto& tag : AllRequests)
        form[tag] = "Y";
    // With all twelve requests asked, V1924A passes and the other combination rules fail. V1128A
    // passes without ECY, V1132 passes because FPI is asked, V1141 passes without AAE, and V1932
    // passes because EBN is absent.
    const std::vector<std::string> anyClient = {"V1924B", "V1924C", "V1924D", "V1924E",
                                                "V1924F", "V1924G", "V1133",  "V1136"};
    // Appends the kind's codes after the any-client ones, matching the order in which FailingCodes
    // walks the arrays.
    auto expected = [&](std::span<const TNamedRule> KindRules) {
        std::vector<std::string> codes = anyClient;
        for (const auto& code : Codes(KindRules))
            codes.push_back(code);
        return codes;
    };

    EXPECT_EQ(FailingCodes(With(form, {{"BFF", "Y"}})), expected(IndividualRules));
    EXPECT_EQ(FailingCodes(With(form, {{"BFF", "N"}})), expected(NonIndividualRules));
    // Only exact upper-case Y or N selects a kind. Blank, lower-case or other values leave just
    // the any-client failures.
    for (const char* neither : {"", "y", "n", "X", "YES"}) {
        SCOPED_TRACE(std::string("BFF \"") + neither + "\"");
        EXPECT_EQ(FailingCodes(With(form, {{"BFF", neither}})), anyClient);
    }
}

} // namespace
