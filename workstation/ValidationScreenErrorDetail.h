#pragma once

#include <string>

// One result listed on the Validation screen.
class TValidationScreenErrorDetail {
public:
    std::string Tag;     // ELS tag the result is about; may be empty
    std::string Code;    // V-edit or note code, such as "V20" or "M501"
    std::string Message; // the message as the validation engine words it
    // The form cannot be lodged while this result stands: a V-edit, or a form that could not
    // even be read as tags. Shown with the red light.
    bool StopsLodgement = false;

    void Clear() {
        Tag.clear();
        Code.clear();
        Message.clear();
        StopsLodgement = false;
    }
};
