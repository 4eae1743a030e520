#pragma once

#include "workstation/ValidationNavigationList.h"

// The CU form's navigation map: which screen corrects each V-edit and note of the CU validation.
class TCUValidationNavigation : public TValidationNavigationList {
public:
    void Fill() override;
};
