/*
 * Maps each tag to at most two control names in a fixed table, and returns the names for a tag as
 * a span over the table's static storage. BoxesOfTag searches the rows from the top, comparing
 * whole tag strings, and trims the row's names at the first null place. A tag that is not in the
 * table gives an empty span. One control name may serve more than one tag, as ebSurname_Change
 * does for ABT and APP.
 */
#include "workstation/TagBoxTable.h"

#include <algorithm>
#include <array>

namespace {

// Two places are enough for every row below; a row that lists one name leaves the second place
// null by aggregate initialisation.
struct TTagBoxes {
    std::string_view Tag;
    std::array<const char*, 2> Boxes; // unused places are null
};

// Where a tag has a box on both name layouts (or both screens), both are listed; only one of
// them is ever shown.
constexpr TTagBoxes TagBoxes[] = {
    {"AAE", {"ebAgentNumber"}},
    {"BFI", {"chkbxAppointTaxAgent_Tax"}},
    {"BFJ", {"chkbxDeleteTaxAgent_Tax"}},
    {"BFG", {"chkbxChangeName", "chkbxNameChanged"}},
    {"BFH", {"chkbxChangeAddress"}},
    {"FPE", {"chkbxAppointTaxAgent_AS"}},
    {"FPH", {"chkbxDeleteTaxAgent_AS"}},
    {"FPI", {"chkbxModifyExistingClient_AS"}},
    {"FPC", {"chkbxRequestReceiveStatements"}},
    {"FPD", {"chkbxRequestStopReceiveStatements"}},
    {"BFM", {"chkbxTaxpayerDead"}},
    {"BFL", {"chkbxFurtherReturnsNotReqrd"}},
    {"BFK", {"chkbxThisYearReturnNotRequired"}},
    {"IJB", {"cbxYearNotRequired"}},
    {"BFY", {"memoReason"}},
    {"ABD", {"chkbxMale", "chkbxFemale"}},
    {"ABE", {"cbxTitle"}},
    {"ABF", {"ebSurname_I"}},
    {"BAW", {"cbxSuffix"}},
    {"ABG", {"ebFirstName_I"}},
    {"BBB", {"ebOtherName_I"}},
    {"ABQ", {"ebDOB"}},
    {"AAU", {"ebSurname_NI", "ebFirstname_NI"}},
    {"EBN", {"ebABN_I", "ebABN_NI"}},
    {"ECY", {"ebABN_I_TrailingNumeric", "ebABN_TrailingNumeric"}},
    {"AAD", {"ebTFN_I", "ebTFN_NI"}},
    {"ATZ", {"ebTFN_CAC_I", "ebTFNCAC_NI"}},
    {"ABH", {"ebAddr1", "ebAddr2"}},
    {"AME", {"ebSuburb"}},
    {"AMF", {"ebState"}},
    {"APE", {"ebPostcode"}},
    {"AMG", {"ebCountry"}},
    {"IJC", {"ebNoticeAddress1", "ebNoticeAddress2"}},
    {"IJD", {"ebNoticeSuburb"}},
    {"IJE", {"ebNoticeState"}},
    {"IJF", {"ebNoticePostcode"}},
    {"IJG", {"ebNoticeCountry"}},
    {"ABT", {"ebSurname_Change"}},
    {"APP", {"ebSurname_Change", "ebBusinessName2_Change"}},
    {"BLI", {"ebAgentAreaCode"}},
    {"BLJ", {"ebAgentPhone"}},
    {"ACR", {"ebAgentName"}},
    {"AWB", {"ebClientID"}},
};

} // namespace

// A linear search over the rows: AAE gives a span of one name, ABD a span of two, and an unlisted
// tag an empty span.
std::span<const char* const> BoxesOfTag(std::string_view Tag) {
    const auto row = std::find_if(std::begin(TagBoxes), std::end(TagBoxes),
                                  [&](const TTagBoxes& Row) { return Row.Tag == Tag; });
    if (row == std::end(TagBoxes))
        return {};
    // The span ends at the first null, so every name it returns is non-null and points into the
    // static table, valid for the program's whole run.
    const auto used = std::find(row->Boxes.begin(), row->Boxes.end(), nullptr);
    return {row->Boxes.begin(), used};
}
