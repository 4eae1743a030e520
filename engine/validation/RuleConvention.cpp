/*
 * Implements the reporting helper the rule routines share and the byte-set utilities they use to
 * build character classes and filter text.
 */
#include "engine/validation/RuleConvention.h"

void AppendMessage(bool Failed, bool AddCR, std::string_view Msg, std::string& Message) {
    if (!Failed)
        return;
    Message += Msg;
    if (AddCR)
        Message += '\r';
}

TCharSet MakeCharSet(std::string_view Chars) {
    TCharSet set;
    for (char c : Chars)
        set.set(static_cast<unsigned char>(c));
    return set;
}

TCharSet CharRange(unsigned char From, unsigned char To) {
    TCharSet set;
    // The counter is a plain unsigned rather than an unsigned char, so CharRange(0, 255) stops
    // instead of wrapping back to 0.
    for (unsigned c = From; c <= To; ++c)
        set.set(c);
    return set;
}

std::string KeepChars(std::string_view Text, const TCharSet& Set) {
    std::string kept;
    kept.reserve(Text.size());
    for (char c : Text)
        if (Set.test(static_cast<unsigned char>(c)))
            kept += c;
    return kept;
}
