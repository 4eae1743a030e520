#pragma once

#include <string>
#include <string_view>
#include <vector>

// The allowed codes of one ELS tag under ATO edit V35: single values ("NSW", "01") and inclusive
// integer ranges ("0200..9999").
class TV35ItemDetail {
public:
    std::string Tag;
    std::string CodeText;           // as written in the table: "NSW, VIC, ACT"
    std::vector<std::string> Codes; // CodeText split into its codes

    void DefineCodeItem(std::string_view ATag, std::string_view ACodeText);
    // Stores the text and splits it at commas and runs of blanks.
    void SetCodeText(std::string_view ACodeText);
    // True when a code accepts the value: a range by ValueInRange, any other code by exact,
    // case-sensitive equality ("m" is not "M", "1" is not "01").
    bool ValueMatches(std::string_view Value) const;
    // True when Value is an integer within the range "low..high". A lower bound written with a
    // leading zero ("0200") also fixes the width: the value must be written with that many digits.
    bool ValueInRange(std::string_view Value, std::string_view RangeCode) const;
};
