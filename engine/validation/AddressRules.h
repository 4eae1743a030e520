#pragma once

#include "engine/validation/RuleConvention.h"

#include <string>
#include <string_view>

// The ATO's address edits V210A to V210K, which judge one address group as a whole.

// The values of one address group; Street is its first street line.
struct TAddressValues {
    std::string_view Street;
    std::string_view Suburb;
    std::string_view State;
    std::string_view Postcode;
    std::string_view Country;
};

// Upper-cased and trimmed, Text is one of the eight state codes.
bool IsStateCode(std::string_view Text);
// The suburb hides a state code: a spaced form ("N S W") or a state code as a whole word.
bool HasStateCode(std::string_view Suburb);

// Each rule's message is Code + its text + Desc + ")", Desc being the description of the tag
// the edit was run on.
bool CheckV210A(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
bool CheckV210B(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
bool CheckV210C(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
bool CheckV210D(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
bool CheckV210E(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
bool CheckV210F(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
bool CheckV210G(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
bool CheckV210H(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
bool CheckV210K(const TAddressValues& Address, std::string_view Code, std::string_view Desc,
                std::string& Message, bool AddCR);
