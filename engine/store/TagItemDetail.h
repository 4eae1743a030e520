#pragma once

#include <string>

// One parsed ELS tag line.
class TTagItemDetail {
public:
    std::string Description; // from the ELS tag table; empty when the tag has no entry
    std::string Tag;         // the three characters after "^"
    std::string Value;       // without leading and trailing blanks and control characters

    void ClearItem();
};
