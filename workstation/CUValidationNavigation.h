#pragma once

#include "workstation/ValidationNavigationList.h"

// The CU form's navigation map: which screen corrects each V-edit and note of the CU validation.
class TCUValidationNavigation : public TValidationNavigationList {
public:
    // Screens of the CU form, by their index in the screens table.
    enum TScreen { ClientDetailsScreen = 0, ActionDetailsScreen = 1 };

    void Fill() override;
};
