#pragma once

#include "engine/validation/RuleConvention.h"

#include <span>
#include <string>
#include <string_view>

// Check digits of the Australian identifiers, and the lodgment service's test identifiers.
// Shared by the V-edits and by the tax edit control, which checks an identifier when the user
// leaves it. None of these keeps state.

bool IsValidTFN(std::string_view Text);         // acceptable TFN, or empty
bool IsValidAgentNumber(std::string_view Text); // valid tax agent number
bool IsValidABN(std::string_view Text);         // valid ABN, or empty
bool IsAcceptableABN(std::string_view Text);    // while editing: empty, short, leading 0 or valid
bool IsValidACN(std::string_view Text);         // valid ACN or ARBN, or empty
bool IsValidSFN(std::string_view Text);         // valid SFN, or empty
bool IsValidDIN(std::string_view Text);         // valid document identification number, or empty
bool IsValidEGN(std::string_view Text);         // valid employer group number, or empty

// The digits of Text equal an entry of the matching test list exactly (no padding).
bool IsTestTFN(std::string_view Text);
bool IsTestAgentNumber(std::string_view Text);
bool IsTestABN(std::string_view Text);

// The test identifiers reserved for test lodgments, as digit texts.
extern const std::span<const std::string_view> TestTFNs;         // 164 entries
extern const std::span<const std::string_view> TestAgentNumbers; // 28 entries
extern const std::span<const std::string_view> TestABNs;         // 14 entries

// The identifier V-edits.
bool CheckV20(std::string_view Value, std::string& Message, bool AddCR);
bool CheckV21(std::string_view Value, std::string& Message, bool AddCR);
bool CheckV1200(std::string_view Value, std::string& Message, bool AddCR);
// Test or production identifiers; TestReturn is the lodgment's test flag.
bool CheckV1203(bool TestReturn, std::string_view TFN, std::string& Message, bool AddCR);
bool CheckV1204(bool TestReturn, std::string_view ABN, std::string& Message, bool AddCR);
bool CheckV1211(bool TestReturn, std::string_view AgentNumber, std::string& Message, bool AddCR);
