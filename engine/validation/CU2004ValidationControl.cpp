#include "engine/validation/CU2004ValidationControl.h"

#include "engine/tables/CUFormSpecList.h"

#include <algorithm>

namespace {

constexpr TAddressGroupTags PostalAddress{"ABH", "ABH", "AME", "AMF", "APE", "AMG"};
constexpr TAddressGroupTags ServiceAddress{"IJC", "IJC", "IJD", "IJE", "IJF", "IJG"};
constexpr TNameGroupTags IndividualName{"ABF", "ABG", "BBB"};

// Tags are short: compare them in place rather than through a library call.
bool sameTag(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin());
}

bool isOneOf(std::string_view Tag, const TAddressGroupTags& Group) {
    return sameTag(Tag, Group.Street) || sameTag(Tag, Group.Suburb) || sameTag(Tag, Group.State) ||
           sameTag(Tag, Group.Postcode) || sameTag(Tag, Group.Country);
}

// The CU table is built once for the process, and so is its plan: every validation object of
// the CU form starts with both.
const TValidationPlan& cuPlan() {
    static const TCUFormSpecList specs;
    static const TValidationPlan plan(specs);
    return plan;
}

} // namespace

TCU2004Validation::TCU2004Validation() {
    Specs = std::make_unique<TCUFormSpecList>();
    UsePlan(cuPlan());
}

void TCU2004Validation::GetAddressGroup(std::string_view Tag, TAddressGroupTags& Tags) const {
    // The postal address tags all begin with A, those of the service address with I.
    const char first = Tag.empty() ? '\0' : Tag.front();
    if (first == 'A' && isOneOf(Tag, PostalAddress))
        Tags = PostalAddress;
    else if (first == 'I' && isOneOf(Tag, ServiceAddress))
        Tags = ServiceAddress;
    else
        Tags.Group = {};
}

void TCU2004Validation::GetNameGroup(std::string_view Tag, TNameGroupTags& Tags) const {
    const bool inGroup = sameTag(Tag, IndividualName.FamilyName) ||
                         sameTag(Tag, IndividualName.FirstName) ||
                         sameTag(Tag, IndividualName.OtherNames);
    Tags = inGroup ? IndividualName : TNameGroupTags{};
}

void TCU2004Validation::AfterChecks() {
    // The CU form has no checks beyond those of its table.
}
