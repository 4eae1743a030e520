#pragma once

#include <string>

// One entry of a validation navigation map: where a reported result is corrected.
class TValidationNavigationDetail {
public:
    int ScreenIndex = 0; // index in the main window's screens table
    std::string Tag;     // ELS tag the entry applies to; empty for any tag of the code
    std::string Code;    // V-edit or note code as the validation engine reports it

    void SetEntry(std::string ACode, std::string ATag, int AScreenIndex) {
        Code = std::move(ACode);
        Tag = std::move(ATag);
        ScreenIndex = AScreenIndex;
    }
};
