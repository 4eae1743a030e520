#pragma once

#include "engine/validation/ValidationControl.h"

// Validation of the CU form: its ELS tag table and its two address groups and one name
// group.
class TCU2004Validation : public TValidationControl {
public:
    TCU2004Validation();

    void GetAddressGroup(std::string_view Tag, TAddressGroupTags& Tags) const override;
    void GetNameGroup(std::string_view Tag, TNameGroupTags& Tags) const override;
    void AfterChecks() override;
};
