#pragma once

#include "engine/tables/ELSDataType.h"
#include "engine/validation/RuleConvention.h"

#include <string>
#include <string_view>

// The check of one tag value against its ATO data type and maximum length, reported by the
// driver under code V7. A value failing its data type gets that message only (V44, V42, V71, V15,
// V9, V43 or V11); only a value of the right type is measured against MaxLength (when above 0).
// An empty value passes. Raises Exception "Unknown ATO data type" for a type code outside 0..6.
bool CheckFormat(std::string_view Description, std::string_view Value, int MaxLength,
                 TELSDataType DataType, std::string& Message, bool AddCR);

// The characters each text data type allows (printable 32..126 minus the type's exclusions).
extern const TCharSet TextChars;               // V9, TEXT
extern const TCharSet NameTextChars;           // V42, NAME TEXT
extern const TCharSet RestrictedNameTextChars; // V15, RSTD NAME TEXT
extern const TCharSet AddressTextChars;        // V71, ADDRESS TEXT
extern const TCharSet DigitChars;              // 0-9
