#include "cli/JsonText.h"

#include "engine/store/Utf8Text.h"

#include <algorithm>

namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes the code page leaves undefined keep their
// Latin-1 value, a C1 control, as browsers read them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t windows1252(unsigned char Byte) {
    if (Byte >= 0x80 && Byte < 0xA0)
        return Windows1252High[Byte - 0x80];
    return Byte; // ASCII, and 0xA0 to 0xFF, which match Unicode
}

void appendUtf8(std::string& Out, char32_t Code) {
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        // Windows-1252 reaches no further than the Basic Multilingual Plane.
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

// Control characters, DEL and the C1 controls are written as escapes, so that a line stays one
// line and nothing invisible reaches a reader.
bool needsUnicodeEscape(char32_t Code) {
    return Code < 0x20 || (Code >= 0x7F && Code < 0xA0);
}

void appendEscaped(std::string& Out, char32_t Code) {
    static constexpr char Hex[] = "0123456789abcdef";
    switch (Code) {
    case '"':
        Out += "\\\"";
        return;
    case '\\':
        Out += "\\\\";
        return;
    case '\b':
        Out += "\\b";
        return;
    case '\f':
        Out += "\\f";
        return;
    case '\n':
        Out += "\\n";
        return;
    case '\r':
        Out += "\\r";
        return;
    case '\t':
        Out += "\\t";
        return;
    default:
        break;
    }
    if (needsUnicodeEscape(Code)) {
        Out += "\\u00";
        Out += Hex[(Code >> 4) & 0xF];
        Out += Hex[Code & 0xF];
        return;
    }
    appendUtf8(Out, Code);
}

void appendFormText(std::string& Out, std::string_view Text) {
    for (char c : Text)
        appendEscaped(Out, windows1252(static_cast<unsigned char>(c)));
}

// UTF-8: ASCII bytes are escaped where needed, longer sequences copied as they are, and a byte
// that starts no sequence is the replacement character.
void appendUtf8Text(std::string& Out, std::string_view Text) {
    constexpr char32_t Replacement = 0xFFFD;
    for (std::size_t pos = 0; pos < Text.size();) {
        const std::size_t length = Utf8SequenceLength(Text, pos);
        const auto lead = static_cast<unsigned char>(Text[pos]);
        if (length == 0)
            appendUtf8(Out, Replacement);
        else if (length == 1)
            appendEscaped(Out, lead);
        else if (length == 2 && lead == 0xC2) // U+0080 to U+00BF: the C1 controls are escaped
            appendEscaped(Out, static_cast<unsigned char>(Text[pos + 1]));
        else
            Out.append(Text.substr(pos, length));
        pos += std::max<std::size_t>(length, 1);
    }
}

} // namespace

bool IsValidUtf8(std::string_view Text) {
    for (std::size_t pos = 0; pos < Text.size();) {
        const std::size_t length = Utf8SequenceLength(Text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

void AppendJsonString(std::string& Out, std::string_view Text, TextSource Source) {
    Out += '"';
    if (Source == TextSource::FileName)
        appendUtf8Text(Out, Text);
    else
        appendFormText(Out, Text);
    Out += '"';
}

void AppendJsonFileMembers(std::string& Out, std::string_view Name) {
    static constexpr char Hex[] = "0123456789abcdef";
    Out += "\"file\":";
    AppendJsonString(Out, Name, TextSource::FileName);
    if (IsValidUtf8(Name))
        return;
    Out += ",\"fileBytes\":\"";
    for (char c : Name) {
        const auto byte = static_cast<unsigned char>(c);
        Out += Hex[byte >> 4];
        Out += Hex[byte & 0xF];
    }
    Out += '"';
}
