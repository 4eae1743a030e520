/*
 * Tests the V35 code table that a TV35ItemDetailList builds on construction, and the
 * TV35ItemDetail entries it owns. A fresh list must hold 304 entries in ascending tag order, each
 * with the code text listed in CodeGroups. IsValidCode is then driven through ranges, fixed widths
 * and exact codes. Single entries are tested through SetCodeText, DefineCodeItem and ValueInRange,
 * and lists through AddCodeItem, NewCodeItem, ClearCodeItems and PopulateCodes. The last test
 * shows that each list keeps its own entries: a change to one list reaches neither another list
 * nor a list built later.
 */
#include "engine/tables/V35ItemDetailList.h"
#include "base/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The ATO's V35 code tables grouped by code text: every tag in the second column has an entry
// whose code text is exactly the first.
struct CodeGroup {
    // Compared with an entry's CodeText as a whole string, so blanks and the order of codes must
    // match exactly.
    const char* CodeText;
    const char* Tags; // separated by ", "
};

// One group per distinct code text. The group order does not matter, because the test compares
// through a map. Across all groups the tags must add up to exactly 304 with no tag repeated, which
// is what EveryTagHasTheATOCodeText asserts.
const CodeGroup CodeGroups[] = {
    {"01..12", "AAL"},
    {"T, P", "AAZ"},
    {"M, F", "ABD, FEG, GDK, GEI, GFF, HEX"},
    {"1, 2, 3", "ABU"},
    {"Y", "AEK, ALA, BSP, BSQ, CZM, DYH, DYI, DYJ, DYK, DYL, DYM, EHM, EHN, EHO, EHX, EHY, EII, "
          "EIJ, GCZ, GDA, GDB, GLC, GSU, GSV, GZD, GZE, GZF, IIR"},
    {"P, T, C, F", "AFP"},
    {"1, 2", "AGJ, GWN, HEM"},
    {"01, 03..10", "AGK"},
    {"11..14, 25..30, 34, 35, 111, 118, 119, 125..129, 138, 139", "AGS"},
    {"1..3", "AHO"},
    {"A, M, N", "AHX"},
    {"01, 02, 03, 04, 05, 06, 07, 08, 09, 10, 11", "AIA"},
    {"000..999", "AIJ, GSL"},
    {"15..17, 36, 37", "AIS"},
    {"NSW, VIC, ACT, QLD, TAS, SA, WA, NT",
     "AJX, AMF, AUU, AXK, AXM, AXR, BBC, BCT, BCX, BFR, BRJ, BTJ, BTO, BUD, BUI, BVL, CXK, DUJ, "
     "DUZ, DVQ, DWL, DXA, DXM, FMK, HEV, IJE"},
    {"L", "ALQ, GSS"},
    {"H, I", "AMI"},
    {"S, T, O, B, N", "AMO, BOL"},
    {"C, M, R", "AMR"},
    {"S, T, O, B", "ANI"},
    {"P, C, N, S", "ANJ"},
    {"0..100", "ANM"},
    {"1..9", "ANS, IJH"},
    {"01..16", "AOV"},
    {"1..12", "APB"},
    {"0200..9999", "APD, APE, APG, APH, API, APJ, BBD, BCY, BCZ, BFS, BRK, BTK, BTP, BUE, BUJ, "
                   "BVM, CXL, DUK, DVA, DVR, DWM, DXB, DXN, FML, GCM, GDS, HEW, IJF"},
    {"3, 4", "ASD"},
    {"C, H", "ASI"},
    {"1..1841", "ATC"},
    {"1..49", "ATZ"},
    {"1..6", "AUG, BDE, BDF, BDH, BDK, BXD"},
    {"S, P, I, Q, J", "AWC, IGK"},
    {"1..8", "BAB, BXI, GWQ"},
    {"D, C, N", "BAT"},
    {"01..99", "BDO, BDQ, BWF, BWG, BWH, BWI"},
    {"D, C, M, O", "BET"},
    {"CL, CS, AS", "BGB"},
    {"A, B, C", "BGC, DAI"},
    {"DL, ER, OM, OL", "BKM"},
    {"D", "BLH, BON, BXN, BXO"},
    {"T, S, I, H, U, D, P, Q, M, F", "BLL"},
    {"T, S, I, U, F, H, D, P, Q, M", "BLP, BMG"},
    {"A, B, C, D, E", "BNC, GYR"},
    {"K, I, O", "BOO"},
    {"C", "BOS"},
    {"A, B, C, D", "BRB"},
    {"P", "BRR, BRX, BYC"},
    {"S, L", "BRW"},
    {"A, C, F, I, L, R, S, T, U, W, X", "BSA"},
    {"U, F, A", "BSB, BSF"},
    {"A, C", "BSH, DTZ, GZU"},
    {"01071996, 01071997, 01071998, 01071999, 01072000, 01072001, 01072002, 01072003", "BSU"},
    {"30061997, 30061998, 30061999, 30062000, 30062001, 30062002, 30062003, 30062004", "BSV"},
    {"R, I, D, V", "BTG"},
    {"P, Q, I", "BVQ"},
    {"C, A, B, O", "BWR"},
    {"1..540", "BWX"},
    {"0..366", "BWZ"},
    {"S, B, T, O", "CFB"},
    {"A, V, D, T, O, L, P", "CFE"},
    {"D, L, S, C, N, P, O", "CFI"},
    {"F, B, T, C, O", "CFO"},
    {"F, U, M, S, B, H, J, T, C, I, D, O, N, A, E, G, P", "CFS"},
    {"S, T, I, D, M, P, Q, U, F, H", "DGI"},
    {"S, N", "DHT, DHU"},
    {"1997, 1998, 1999, 2000, 2001, 2002, 2003, 2004", "DRU"},
    {"1..13100", "DTL"},
    {"F", "DVE, DVF, DVW, DWA, DXW"},
    {"2004", "DVG, DWQ"},
    {"C, P, T", "DVL"},
    {"P, T, C", "DVU"},
    {"1995, 1996, 1997, 1998, 1999, 2000, 2001, 2002, 2003, 2004", "DXP, GKW"},
    {"1..100", "DXZ"},
    {"I, J, K, L, M, N, O, P, Q, S", "DYB"},
    {"A, H, C", "DYE"},
    {"1..999", "DYF, FCT"},
    {"ARA, CHI, CRO, FAR, GRK, IND, ITA, KHM, KOR, MAC, MLT, POL, POR, RUS, SRB, SPA, TTY, TUR, "
     "VNM, OTH",
     "DZE"},
    {"NSW, VIC, ACT, QLD, TAS, SA, WA, NT, ALL", "DZQ"},
    {"AGR, FOR, FSH, MIN, MFR, EGW, CON, WSL, RTL, ACR, TST, COM, FIN, PBS, GAD, EDU, HCS, CRS, "
     "POS",
     "DZT"},
    {"AGR, FSH, FOR, RTL", "DZV"},
    {"1..5", "DZZ, GWS"},
    {"001..999", "ECY"},
    {"22, 30..32", "EDB"},
    {"21..29", "EDC, EIA"},
    {"M, Q", "EFP, EFQ"},
    {"22..26, 28, 29", "EHV"},
    {"12, 21..29", "EIB"},
    {"01, 02", "EJW"},
    {"CSH, ACR", "FAC"},
    {"IND, PRV, PUB, PDF, COP, STR, OIE, LPT, FPT, PTR, CUT, PTT, DES, FXT, DST, DTT, DIT, CMT, "
     "PUT, PQT, HYT, FUT, UIE",
     "FBH"},
    {"POC, DTC, TET, PRP, OBC", "FEJ"},
    {"TET, PRP", "FEM"},
    {"PUR, CCT, NEW, OTH, RER", "FFB"},
    {"BL, BO, CN, CP, IR, MA, MF, MI, MS, MO, RP, SL, SC, SM, SO, SS, WA, OT", "FHH"},
    {"ACN, ARBN", "FHW, FHX"},
    {"N", "FJL, GFS"},
    {"1..7", "FMP, GRX"},
    {"R, F", "FOO"},
    {"NSW, VIC, QLD, WA, SA, TAS, ACT, NT, FED", "FPX"},
    {"N, Y", "FPY"},
    {"P, G, O", "FPZ"},
    {"S, C", "FQB"},
    {"DSL, LPG, CNG, ETL", "FRC"},
    {"0", "FTE"},
    {"A, D", "FTK"},
    {"S, U, R, G, O", "FYV"},
    {"1", "FZW, FZX, FZY"},
    {"1..99", "GAM, GES, GFL"},
    {"P, S", "GAW, GBB, GBH, GPK"},
    {"0, 1, 2, 3, 4, 5, 6, 7, 8", "GAX, GBD, GBI"},
    {"NSW, VIC, QLD, WA, SA, TAS, ACT, NT", "GCL, GDR"},
    {"X", "GDJ, GFR"},
    {"1..20", "GED, GEE, GER, GKQ, GME"},
    {"M", "GEK"},
    {"1..40", "GET, GKR"},
    {"S, B, SB, BS", "GEW"},
    {"10..100", "GEY"},
    {"1..10", "GFX, GFY, GFZ, GGA"},
    {"V, S, N, A", "GGF"},
    {"B, P", "GKP"},
    {"1998, 1999, 2000, 2001, 2002, 2003, 2004", "GKV"},
    {"P, T", "GLF"},
    {"EGCS", "GLR"},
    {"CLM, ADV, ARC", "GLT"},
    {"ROAD, AGRI, ELEC, FISH, FSTY, MARI, MINE, NURS, SPEC, RAIL, BURN", "GLU"},
    {"DSL, LIKE, ETL, LPG, LNG, BIOD, SPDI, CNG", "GLV"},
    {"CLAP", "GMD"},
    {"A, B, C, D, E, F, G", "GRW"},
    {"A, C, D", "GRY"},
    {"Y, N", "GSE"},
    {"G", "GTI"},
    {"V, W, X", "GTQ, IFV"},
    {"P, A, B", "GUA"},
    {"D, P", "GUB, GUC"},
    {"2001, 2002, 2003, 2004", "GVA, IGI"},
    {"B", "GVJ, GZB"},
    {"1..366", "GVL, GZA"},
    {"I, C, T, P, S, D", "GYI"},
    {"A, R", "GZY"},
    {"A, H, Q", "GZZ"},
    {"R, T", "HDZ"},
    {"2", "IAH"},
    {"O, A", "IDY"},
    {"S, M", "IFQ"},
    {"1985..2005", "IJB"},
    {"STD", "IJI"},
    {"CAT1, CAT2, CAT3, CAT4, CAT5, CAT6, CAT8", "IJK"},
    {"ZON1, ZON2, PREM", "IJL"},
    {"CLM", "IJO"},
    {"PSO", "IJP"},
    {"FSGS", "IJQ"},
    {"A, B, D, P, O, T, C, R, W, X, Y, BC, BG, BH, BJ, BR, BS, BT, BL, BK, BP, BN, BX, BZ, FE, FB, "
     "FC, FD, FS, PS, L, Z",
     "XXX"},
};

// Splits only on the two-character separator ", ". For "ABD, FEG": the first find returns 3,
// giving "ABD" and start 5; the next find gives npos, so end becomes 8, giving "FEG" and start 10,
// which ends the loop. Empty text gives no tags.
std::vector<std::string> splitTags(const std::string& text) {
    std::vector<std::string> tags;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(", ", start);
        if (end == std::string::npos)
            end = text.size();
        tags.push_back(text.substr(start, end - start));
        // After the last piece, end is text.size(), so start passes the end and the loop stops. A
        // trailing ", " leaves start equal to size and adds no empty tag.
        start = end + 2;
    }
    return tags;
}

// The first entry of a tag, or null.
const TV35ItemDetail* entryOf(const TV35ItemDetailList& list, const std::string& tag) {
    // Scans in index order, so with a repeated tag the lowest index wins. That matches how
    // LaterDuplicateTagDoesNotReplaceTheFirst expects the list's own lookup to behave.
    for (int i = 0; i < list.CodeItemCount(); ++i)
        if (list.CodeItemAt(i)->Tag == tag)
            return list.CodeItemAt(i);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The table

TEST(V35ItemDetailListTest, Has304EntriesInStrictlyAscendingTagOrder) {
    TV35ItemDetailList list;
    // ASSERT rather than EXPECT, because the index 303 used below is only valid with the full
    // count.
    ASSERT_EQ(list.CodeItemCount(), 304);
    EXPECT_EQ(list.CodeItemAt(0)->Tag, "AAL");
    EXPECT_EQ(list.CodeItemAt(303)->Tag, "XXX");
    // Strict less-than between neighbours proves both the ascending order and that no tag appears
    // twice. std::string compares byte by byte.
    for (int i = 1; i < list.CodeItemCount(); ++i)
        EXPECT_LT(list.CodeItemAt(i - 1)->Tag, list.CodeItemAt(i)->Tag) << "at " << i;
    // An index one past the end and a negative index both throw EListError instead of returning
    // null.
    EXPECT_THROW(list.CodeItemAt(304), EListError);
    EXPECT_THROW(list.CodeItemAt(-1), EListError);
}

TEST(V35ItemDetailListTest, EveryTagHasTheATOCodeText) {
    TV35ItemDetailList list;
    std::map<std::string, std::string> expected;
    for (const CodeGroup& group : CodeGroups)
        for (const std::string& tag : splitTags(group.Tags))
            EXPECT_TRUE(expected.emplace(tag, group.CodeText).second) << tag;
    // Guards that the expected table itself is complete before the whole-map comparison below.
    ASSERT_EQ(expected.size(), 304u);

    std::map<std::string, std::string> actual;
    // Through emplace, a repeated tag in the list would keep only its first entry's text. The map
    // equality then checks the tag set and every code text together.
    for (int i = 0; i < list.CodeItemCount(); ++i)
        actual.emplace(list.CodeItemAt(i)->Tag, list.CodeItemAt(i)->CodeText);
    EXPECT_EQ(actual, expected);
}

TEST(V35ItemDetailListTest, CUFormTagsHaveTheirCodes) {
    TV35ItemDetailList list;
    const std::vector<std::string> states = {"NSW", "VIC", "ACT", "QLD", "TAS", "SA", "WA", "NT"};
    // A range such as "1..49" stays one element of Codes and is not expanded into its numbers.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"IJB", {"1985..2005"}}, {"ABD", {"M", "F"}}, {"ATZ", {"1..49"}},      {"AMF", states},
        {"APE", {"0200..9999"}}, {"IJE", states},     {"IJF", {"0200..9999"}},
    };
    for (const auto& [tag, codes] : cases) {
        const TV35ItemDetail* entry = entryOf(list, tag);
        // An ASSERT inside the loop leaves the whole test, so the line below never dereferences a
        // null entry.
        ASSERT_NE(entry, nullptr) << tag;
        EXPECT_EQ(entry->Codes, codes) << tag;
    }
    // Codes are split, but CodeText keeps the original text with its ", " separators.
    EXPECT_EQ(entryOf(list, "AMF")->CodeText, "NSW, VIC, ACT, QLD, TAS, SA, WA, NT");
}

// ---------------------------------------------------------------------------------------------
// The V35 test

struct ValidCodeCase {
    const char* Tag;
    const char* Value;
    // The result IsValidCode must give for Tag and Value.
    bool Expected;
};

TEST(V35ItemDetailListTest, IsValidCode) {
    // Taken together, the rows show the rules. A value must be the exact text of one single code
    // or an unsigned whole number inside one of the ranges. A range bound written with a leading
    // zero fixes the width to that bound's length, so "0200..9999" needs four digits. Without such
    // a bound any width passes, so "01" passes "1..49". Signs, blanks and a different case always
    // fail.
    const ValidCodeCase cases[] = {
        // Year range without a fixed width.
        {"IJB", "2004", true},
        {"IJB", "1985", true},
        {"IJB", "2005", true},
        {"IJB", "1984", false},
        {"IJB", "2006", false},
        {"IJB", "04", false},
        {"IJB", "", false},
        {"IJB", "2004a", false},
        // Postcodes: the lower bound's leading zero fixes four digits.
        {"APE", "0800", true},
        {"APE", "0200", true},
        {"APE", "9999", true},
        {"APE", "0199", false},
        {"APE", "800", false},
        {"APE", "00800", false},
        {"APE", "10000", false},
        {"APE", "+800", false},
        {"APE", "+0800", false},
        {"APE", " 0800", false},
        {"APE", "0800 ", false},
        {"IJF", "2600", true},
        {"IJF", "200", false},
        // States: exact, case-sensitive.
        {"AMF", "NSW", true},
        {"AMF", "NT", true},
        {"AMF", "nsw", false},
        {"AMF", "NSW ", false},
        {"AMF", " NSW", false},
        {"AMF", "NS", false},
        {"AMF", "NSW, VIC", false},
        {"IJE", "WA", true},
        {"IJE", "ALL", false},
        // Sex code.
        {"ABD", "M", true},
        {"ABD", "F", true},
        {"ABD", "X", false},
        {"ABD", "m", false},
        {"ABD", "MF", false},
        // Trailing numeric: no width rule, so a leading zero is allowed.
        {"ATZ", "01", true},
        {"ATZ", "1", true},
        {"ATZ", "49", true},
        {"ATZ", "50", false},
        {"ATZ", "0", false},
        {"ATZ", "-1", false},
        // A tag without an entry allows nothing; tags are case-sensitive.
        {"AAE", "1", false},
        {"AAE", "", false},
        {"ijb", "2004", false},
        {"", "", false},
        // Single codes and a range in one text.
        {"AGK", "01", true},
        {"AGK", "03", true},
        {"AGK", "07", true},
        {"AGK", "10", true},
        {"AGK", "02", false},
        {"AGK", "7", false},
        {"AGK", "1", false},
        {"AGK", "11", false},
        {"BDO", "05", true},
        {"BDO", "99", true},
        {"BDO", "5", false},
        {"BDO", "00", false},
        {"BDO", "", false},
        // Width three from "000", none from the one-character "0".
        {"AIJ", "000", true},
        {"AIJ", "042", true},
        {"AIJ", "42", false},
        {"ANM", "0", true},
        {"ANM", "5", true},
        {"ANM", "05", true},
        {"ANM", "100", true},
        {"ANM", "101", false},
        // Several ranges and single values.
        {"AGS", "27", true},
        {"AGS", "127", true},
        {"AGS", "139", true},
        {"AGS", "15", false},
        {"AGS", "130", false},
        // Single codes are compared as text: "1" is not "01".
        {"AIA", "01", true},
        {"AIA", "1", false},
        {"GEW", "SB", true},
        {"GEW", "S B", false},
        {"XXX", "Z", true},
        {"XXX", "FS", true},
        {"XXX", "F", false},
    };
    // One list serves every row. The failure output names both tag and value, so a failing row can
    // be found in the table.
    TV35ItemDetailList list;
    for (const ValidCodeCase& c : cases)
        EXPECT_EQ(list.IsValidCode(c.Tag, c.Value), c.Expected) << c.Tag << " \"" << c.Value << '"';
}

// ---------------------------------------------------------------------------------------------
// One entry

TEST(V35ItemDetailTest, SetCodeTextSplitsAtCommasAndBlanks) {
    // Commas and runs of blanks both act as separators, and empty pieces are dropped, so " , "
    // gives no codes. The ".." inside a range is not a separator.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}},
        {" , ", {}},
        {"M", {"M"}},
        {"M, F", {"M", "F"}},
        {"M,F", {"M", "F"}},
        {"M F", {"M", "F"}},
        {"M ,  F", {"M", "F"}},
        {"  NSW,   VIC ,ACT  ", {"NSW", "VIC", "ACT"}},
        {"01, 03..10", {"01", "03..10"}},
        {"11..14, 25..30, 34", {"11..14", "25..30", "34"}},
    };
    for (const auto& [text, codes] : cases) {
        TV35ItemDetail entry;
        entry.SetCodeText(text);
        // CodeText is stored exactly as passed, leading and trailing blanks included, while Codes
        // holds the trimmed pieces.
        EXPECT_EQ(entry.CodeText, text);
        EXPECT_EQ(entry.Codes, codes) << '"' << text << '"';
    }
}

TEST(V35ItemDetailTest, DefineCodeItemReplacesEarlierCodes) {
    TV35ItemDetail entry;
    // The second definition must discard the first codes rather than add to them: "M" from the
    // earlier call no longer matches.
    entry.DefineCodeItem("ABD", "M, F");
    entry.DefineCodeItem("ASD", "3, 4");
    EXPECT_EQ(entry.Tag, "ASD");
    EXPECT_EQ(entry.CodeText, "3, 4");
    EXPECT_THAT(entry.Codes, ElementsAre("3", "4"));
    EXPECT_FALSE(entry.ValueMatches("M"));
    EXPECT_TRUE(entry.ValueMatches("4"));
}

TEST(V35ItemDetailTest, ValueInRangeNeedsIntegerValueAndBounds) {
    // The value and both bounds must be plain whole numbers. A missing bound, a third dot as in
    // "1...9", letters or a decimal point make the result false instead of raising.
    const std::pair<const char*, const char*> falseCases[] = {
        {"5a", "1..9"}, {"", "1..9"}, {"five", "1..9"}, {"5", "a..9"},   {"5", "1..b"},
        {"5", "..9"},   {"5", "1.."}, {"5", "1...9"},   {"5.0", "1..9"},
    };
    // The entry has no codes defined; the range under test is passed in directly.
    TV35ItemDetail entry;
    for (const auto& [value, range] : falseCases)
        EXPECT_FALSE(entry.ValueInRange(value, range)) << value << " in " << range;
    EXPECT_TRUE(entry.ValueInRange("5", "1..9"));
    // Both bounds are inclusive: "1..1" admits 1.
    EXPECT_TRUE(entry.ValueInRange("1", "1..1"));
}

// ---------------------------------------------------------------------------------------------
// Changing a list

TEST(V35ItemDetailListTest, LaterDuplicateTagDoesNotReplaceTheFirst) {
    TV35ItemDetailList list;
    ASSERT_TRUE(list.IsValidCode("ABD", "M"));
    // AddCodeItem takes ownership of the entry and returns its index. Here that is 304, the first
    // slot after the built-in entries.
    auto duplicate = std::make_unique<TV35ItemDetail>();
    duplicate->DefineCodeItem("ABD", "X");
    EXPECT_EQ(list.AddCodeItem(std::move(duplicate)), 304);
    EXPECT_EQ(list.CodeItemCount(), 305);
    // Lookup stops at the first entry with the tag, so the appended "ABD" entry at index 304 is
    // shadowed and its "X" is never accepted.
    EXPECT_TRUE(list.IsValidCode("ABD", "M"));
    EXPECT_FALSE(list.IsValidCode("ABD", "X"));
}

TEST(V35ItemDetailListTest, NewTagIsFoundAfterAnEarlierLookup) {
    TV35ItemDetailList list;
    // These lookups fail before the tags exist. The true results below show that a failed lookup
    // is not remembered, and that "zz1", which sorts after every upper-case tag, is still found.
    ASSERT_FALSE(list.IsValidCode("ZZZ", "7"));
    ASSERT_FALSE(list.IsValidCode("zz1", "A"));

    // NewCodeItem returns an entry already appended to the list. Defining it afterwards is enough
    // for IsValidCode to see it.
    list.NewCodeItem()->DefineCodeItem("ZZZ", "1..9");
    list.NewCodeItem()->DefineCodeItem("zz1", "A");
    EXPECT_EQ(list.CodeItemCount(), 306);
    EXPECT_TRUE(list.IsValidCode("ZZZ", "7"));
    EXPECT_FALSE(list.IsValidCode("ZZZ", "10"));
    EXPECT_TRUE(list.IsValidCode("zz1", "A"));

    // "AAA" sorts before the first built-in tag "AAL" but is appended at the end, so the lookup
    // cannot rely on the appended entries staying in ascending order.
    list.NewCodeItem()->DefineCodeItem("AAA", "B");
    EXPECT_TRUE(list.IsValidCode("AAA", "B"));
    // The original entries are kept.
    EXPECT_TRUE(list.IsValidCode("APE", "0800"));
    EXPECT_TRUE(list.IsValidCode("XXX", "Z"));
}

TEST(V35ItemDetailListTest, ClearCodeItemsLeavesNothingValid) {
    TV35ItemDetailList list;
    // After clearing, no built-in tag is known, and even index 0 raises EListError.
    list.ClearCodeItems();
    EXPECT_EQ(list.CodeItemCount(), 0);
    EXPECT_FALSE(list.IsValidCode("ABD", "M"));
    EXPECT_FALSE(list.IsValidCode("APE", "0800"));
    EXPECT_THROW(list.CodeItemAt(0), EListError);

    // Only entries added after the clear are known, so "ABD" now accepts "F" and not "M".
    list.NewCodeItem()->DefineCodeItem("ABD", "F");
    EXPECT_TRUE(list.IsValidCode("ABD", "F"));
    EXPECT_FALSE(list.IsValidCode("ABD", "M"));

    // The count goes back to exactly 304, not 305, so PopulateCodes also discards the "ABD" entry
    // added after the clear, and "M" becomes valid again.
    list.PopulateCodes();
    EXPECT_EQ(list.CodeItemCount(), 304);
    EXPECT_TRUE(list.IsValidCode("ABD", "M"));
}

// The table is built once and shared between lists; a change to one list must stay in it.
TEST(V35ItemDetailListTest, ListsStayIndependent) {
    // Two lists built one after the other each start with the full table.
    TV35ItemDetailList changed;
    TV35ItemDetailList other;

    changed.NewCodeItem()->DefineCodeItem("ZZZ", "Q");
    ASSERT_TRUE(changed.IsValidCode("ZZZ", "Q"));
    // Adding "ZZZ" to one list leaves the other list's count and lookups unchanged.
    EXPECT_EQ(other.CodeItemCount(), 304);
    EXPECT_FALSE(other.IsValidCode("ZZZ", "Q"));

    // Clearing one list does not empty the other.
    changed.ClearCodeItems();
    EXPECT_FALSE(changed.IsValidCode("ABD", "M"));
    EXPECT_EQ(other.CodeItemCount(), 304);
    EXPECT_TRUE(other.IsValidCode("ABD", "M"));

    // A list built after both changes still starts with the 304 built-in entries and without
    // "ZZZ".
    TV35ItemDetailList later;
    EXPECT_EQ(later.CodeItemCount(), 304);
    EXPECT_FALSE(later.IsValidCode("ZZZ", "Q"));
    EXPECT_TRUE(later.IsValidCode("IJB", "2004"));
}

} // namespace
