#pragma once

#include "engine/validation/RuleConvention.h"

#include <string>
#include <string_view>

// The ATO's name edits and name notes. Value is the checked tag item's value, Desc the
// description of its tag; the M notes only warn.

// True when Text is at least as long as Ending and ends with it, without regard to case.
bool EndsWithText(std::string_view Text, std::string_view Ending);

// Title code (ABE) against sex code (ABD).
bool CheckV41A(std::string_view TitleCode, std::string_view SexCode, std::string& Message,
               bool AddCR);
bool CheckV41B(std::string_view TitleCode, std::string_view SexCode, std::string& Message,
               bool AddCR);

// V137A and V140 are one rule with one message.
bool CheckV137A(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV137B(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV137C(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV137D(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV137E(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV138A(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV138B(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV138C(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV139(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV141(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV1212(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckV1215(std::string_view Value, std::string& Message, bool AddCR);
bool CheckV1216(std::string_view Value, std::string& Message, bool AddCR);
bool CheckV1217(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
// First name (ABG) against other given names (BBB).
bool CheckV301D(std::string_view FirstName, std::string_view OtherNames, std::string& Message,
                bool AddCR);

bool CheckM501(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckM502(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
bool CheckM503(std::string_view Value, std::string_view Desc, std::string& Message, bool AddCR);
// Family name and first name of the item's name group.
bool CheckM505(std::string_view FamilyName, std::string_view FirstName, std::string_view Desc,
               std::string& Message, bool AddCR);
// Two consecutive lines of one name tag.
bool CheckM506(std::string_view Line1, std::string_view Line2, std::string_view Desc,
               std::string& Message, bool AddCR);
