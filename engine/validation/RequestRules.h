/*
 * Declares the CU form's request rules, each reading tag values through a TTagValueSource and
 * returning true when the rule fails, after appending its text to Message with a trailing carriage
 * return only when AddCR is set. The dispatch table calls every one of them through onTagValues
 * with AddCR false and marks each as reading only tag values, so each is evaluated once per run
 * rather than once per item.
 */
#pragma once

#include "engine/validation/RuleConvention.h"

#include <string>

// The CU form's request rules: which requests may be combined, which details each request needs,
// which details an individual or a non-individual must not have, and which activity statement
// transactions are valid. Each reads the tag values it needs from Tags.

bool CheckV1924A(const TTagValueSource& Tags, std::string& Message, bool AddCR);
// All routines share one signature, so onTagValues can wrap any of them as a template argument; a
// routine declared here is reached only once VEditRules has an entry for its code.
bool CheckV1924B(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1924C(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1924D(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1924E(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1924F(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1924G(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1128A(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1132(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1133(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1136(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1141(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1932(const TTagValueSource& Tags, std::string& Message, bool AddCR);
// Lettered routines of one number, such as V1925A to V1925F, are separate codes with separate
// table entries, so each reports under its own code.
bool CheckV1925A(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1925B(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1925C(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1925D(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1925E(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1925F(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1926A(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1926B(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1927A(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1927B(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1928A(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1928B(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1933A(const TTagValueSource& Tags, std::string& Message, bool AddCR);
bool CheckV1933B(const TTagValueSource& Tags, std::string& Message, bool AddCR);
