#pragma once

#include <bitset>
#include <string>
#include <string_view>

// How every rule routine of the validation engine reports.
//
// A rule routine takes the values it judges, the message text to extend (empty when the driver
// calls) and an add-CR flag; it returns true when the rule fails, and then appends its message
// through AppendMessage. The driver reports the message text when it is not empty. Only the
// format check and the title edits V41A and V41B are called with add-CR true.

// Appends Msg to Message when Failed, followed by a carriage return when AddCR.
void AppendMessage(bool Failed, bool AddCR, std::string_view Msg, std::string& Message);

// A set of single-byte characters.
using TCharSet = std::bitset<256>;

// The set of the given characters.
TCharSet MakeCharSet(std::string_view Chars);
// The set of the characters From to To inclusive.
TCharSet CharRange(unsigned char From, unsigned char To);

// The characters of Text that belong to Set, in order.
std::string KeepChars(std::string_view Text, const TCharSet& Set);

// Looks up the value of a tag of the form being validated: the value of the first tag item with
// that tag (the tag is upper-cased first), empty when there is none. The validation driver is
// one; tests give their own.
class TTagValueSource {
public:
    virtual ~TTagValueSource() = default;
    virtual std::string_view TagValue(std::string_view Tag) const = 0;
};
