#pragma once

#include <span>
#include <string>
#include <string_view>

// The ATO title and suffix codes of an individual's name: full name as offered on screen, code
// as sent to the ATO. Read-only constants; the Client Details screen lists the full names in
// table order.
struct TNameCode {
    std::string_view Name;
    std::string_view Code;
};

extern const std::span<const TNameCode> TitleTable;  // 117 entries
extern const std::span<const TNameCode> SuffixTable; // 13 entries

// The code of the first entry whose full name equals Name exactly (case-sensitive); empty text
// for a name that is in no entry, the empty name included.
std::string LookupTitleCode(std::string_view Name);
std::string LookupSuffixCode(std::string_view Name);
