#include "validation/CU2004ValidationControl.h"

#include "spec/CUFormSpecList.h"

#include <array>

namespace {

constexpr TAddressGroupTags PostalAddress{"ABH", "ABH", "AME", "AMF", "APE", "AMG"};
constexpr TAddressGroupTags ServiceAddress{"IJC", "IJC", "IJD", "IJE", "IJF", "IJG"};
constexpr TNameGroupTags IndividualName{"ABF", "ABG", "BBB"};

bool isOneOf(std::string_view Tag, const TAddressGroupTags& Group) {
    const std::array<std::string_view, 5> tags{Group.Street, Group.Suburb, Group.State,
                                               Group.Postcode, Group.Country};
    for (std::string_view t : tags)
        if (t == Tag)
            return true;
    return false;
}

} // namespace

TCU2004Validation::TCU2004Validation() {
    Specs = std::make_unique<TCUFormSpecList>();
}

void TCU2004Validation::GetAddressGroup(std::string_view Tag, TAddressGroupTags& Tags) const {
    if (isOneOf(Tag, PostalAddress))
        Tags = PostalAddress;
    else if (isOneOf(Tag, ServiceAddress))
        Tags = ServiceAddress;
    else
        Tags.Group = {};
}

void TCU2004Validation::GetNameGroup(std::string_view Tag, TNameGroupTags& Tags) const {
    const bool inGroup = Tag == IndividualName.FamilyName || Tag == IndividualName.FirstName ||
                         Tag == IndividualName.OtherNames;
    Tags = inGroup ? IndividualName : TNameGroupTags{};
}

void TCU2004Validation::AfterChecks() {
    // The CU form has no checks beyond those of its table.
}
