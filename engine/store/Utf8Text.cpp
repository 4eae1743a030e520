/*
 * Validates one UTF-8 sequence by its lead byte and the allowed ranges of the bytes that follow,
 * and returns its length or 0.
 */
#include "engine/store/Utf8Text.h"

// The caller must ensure Pos < Text.size(), because the lead byte is read unchecked.
std::size_t Utf8SequenceLength(std::string_view Text, std::size_t Pos) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(Text[Pos + i]);
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        if (lead == 0xED)
            high = 0x9F; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF above
    } else {
        // 80 to BF, C0, C1 and F5 to FF start no sequence.
        return 0;
    }
    // Length is checked before any byte is read: E0 80 80 fails because 80 is below A0, and E2
    // alone at the end fails on length.
    if (Text.size() - Pos < length || byte(1) < low || byte(1) > high)
        return 0;
    // Third and fourth bytes must be continuation bytes 80 to BF.
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}
