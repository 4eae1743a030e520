/*
 * A recursive-descent reader over one string_view, with a single offset FPos shared by every step.
 * Parse builds a reader, asks value() for one value and then requires that only blanks remain.
 * value() looks at the first non-blank character and hands over to object(), array(), string(),
 * literal() or number(); object() and array() call value() again for each member or item. Each
 * step reads from FPos and leaves it just past what it consumed. Any fault throws
 * std::runtime_error carrying the current offset, so the first fault ends the whole parse.
 */
#include "tests/cli/JsonReader.h"

#include <cstdlib>
#include <stdexcept>

namespace {

// Encodes one code point as UTF-8 in 1 to 4 bytes, depending on its size. For example, 0xE9 is in
// the two-byte range: 0xC0 | (0xE9 >> 6) gives 0xC3, and 0x80 | (0xE9 & 0x3F) gives 0xA9. Callers
// pass only code points that string() has already checked, so surrogates never reach this
// function.
void appendCodePoint(std::string& Out, unsigned Code) {
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Code >> 18));
        Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

bool isDigit(char C) {
    return C >= '0' && C <= '9';
}

} // namespace

const JsonValue& JsonValue::operator[](const std::string& Name) const {
    const auto found = Members.find(Name);
    // Looking a name up in a non-object finds nothing, because only object() fills Members. The
    // Type test makes that case throw the same error as a missing member.
    if (Type != Kind::Object || found == Members.end())
        throw std::runtime_error("no member \"" + Name + "\"");
    return found->second;
}

JsonValue JsonReader::Parse(std::string_view Text) {
    JsonReader reader(Text);
    JsonValue result = reader.value();
    reader.skipBlanks();
    // Without this check, text such as "1 2" or "{}x" would be accepted as just its first value.
    if (reader.FPos != Text.size())
        reader.fault("text after the value");
    return result;
}

void JsonReader::fault(const std::string& What) const {
    throw std::runtime_error("JSON fault at offset " + std::to_string(FPos) + ": " + What);
}

void JsonReader::skipBlanks() {
    while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t' ||
                                   FText[FPos] == '\n' || FText[FPos] == '\r'))
        ++FPos;
}

char JsonReader::peek() const {
    // peek() is the bounds check for most steps. Reading past the end becomes the "unexpected end"
    // fault instead of an out-of-range read.
    if (FPos >= FText.size())
        fault("unexpected end");
    return FText[FPos];
}

void JsonReader::expect(char C) {
    if (peek() != C)
        fault(std::string("expected '") + C + "'");
    ++FPos;
}

JsonValue JsonReader::value() {
    skipBlanks();
    switch (peek()) {
    case '{':
        return object();
    case '[':
        return array();
    case '"': {
        JsonValue v;
        v.Type = JsonValue::Kind::String;
        v.String = string();
        return v;
    }
    case 't': {
        JsonValue v;
        v.Type = JsonValue::Kind::Boolean;
        v.Boolean = true;
        return literal("true", v);
    }
    case 'f': {
        JsonValue v;
        v.Type = JsonValue::Kind::Boolean;
        return literal("false", v);
    }
    case 'n':
        // A default JsonValue already has Kind::Null, so the literal only needs to be consumed.
        return literal("null", JsonValue{});
    default:
        // Anything that does not start another kind of value goes to number(). number() rejects a
        // character that is neither '-' nor a digit with "not a value".
        return number();
    }
}

JsonValue JsonReader::literal(std::string_view Word, JsonValue Value) {
    // Near the end of the text, substr returns fewer characters than Word has, so a cut-off word
    // such as "tru" fails the comparison as well.
    if (FText.substr(FPos, Word.size()) != Word)
        fault("unknown literal");
    FPos += Word.size();
    return Value;
}

JsonValue JsonReader::object() {
    JsonValue v;
    v.Type = JsonValue::Kind::Object;
    expect('{');
    skipBlanks();
    if (peek() == '}') {
        ++FPos;
        return v;
    }
    for (;;) {
        skipBlanks();
        std::string name = string();
        skipBlanks();
        expect(':');
        // value() is parsed before emplace inserts the member. A repeated name is therefore only
        // reported once its value has been read, at the offset after that value.
        if (!v.Members.emplace(std::move(name), value()).second)
            fault("a member name twice");
        skipBlanks();
        if (peek() == '}') {
            ++FPos;
            return v;
        }
        expect(',');
    }
}

JsonValue JsonReader::array() {
    JsonValue v;
    v.Type = JsonValue::Kind::Array;
    expect('[');
    skipBlanks();
    if (peek() == ']') {
        ++FPos;
        return v;
    }
    for (;;) {
        v.Items.push_back(value());
        skipBlanks();
        if (peek() == ']') {
            ++FPos;
            return v;
        }
        expect(',');
    }
}

JsonValue JsonReader::number() {
    const std::size_t start = FPos;
    if (FPos < FText.size() && FText[FPos] == '-')
        ++FPos;
    // A leading 0 stands alone. In "012" only the 0 belongs to the number, and the caller then
    // faults on the '1': after a top-level value, or where an array expects ',' or ']'.
    if (peek() == '0')
        ++FPos;
    else if (isDigit(peek()))
        while (FPos < FText.size() && isDigit(FText[FPos]))
            ++FPos;
    else
        fault("not a value");
    // A '.' or an exponent must be followed by at least one digit, so "1." and "1e+" fault here.
    const auto digits = [&] {
        if (!isDigit(peek()))
            fault("digit expected");
        while (FPos < FText.size() && isDigit(FText[FPos]))
            ++FPos;
    };
    if (FPos < FText.size() && FText[FPos] == '.') {
        ++FPos;
        digits();
    }
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
        ++FPos;
        if (peek() == '+' || peek() == '-')
            ++FPos;
        digits();
    }
    JsonValue v;
    v.Type = JsonValue::Kind::Number;
    // The grammar checks above have already confirmed the span, so strtod only converts it and its
    // end pointer is not needed.
    v.Number = std::strtod(std::string(FText.substr(start, FPos - start)).c_str(), nullptr);
    return v;
}

unsigned JsonReader::hexQuad() {
    if (FText.size() - FPos < 4)
        fault("short \\u escape");
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = FText[FPos++];
        code <<= 4;
        if (isDigit(c))
            code |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            code |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            code |= static_cast<unsigned>(c - 'A' + 10);
        else
            fault("bad hex digit");
    }
    return code;
}

// Copies one raw multi-byte character, checking that it is well-formed UTF-8.
void JsonReader::appendUtf8Sequence(std::string& Out) {
    const auto lead = static_cast<unsigned char>(FText[FPos]);
    int length = 0;
    unsigned code = 0, minimum = 0;
    // The lead byte fixes the sequence length. Bytes 0x80–0xBF, which can only continue a
    // sequence, and bytes 0xF8 and above fall to the fault.
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        fault("not UTF-8");
    }
    if (FText.size() - FPos < static_cast<std::size_t>(length))
        fault("UTF-8 cut short");
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(FText[FPos + i]);
        if ((next & 0xC0) != 0x80)
            fault("not UTF-8");
        code = code << 6 | (next & 0x3F);
    }
    // Three checks on the decoded value. The minimum rejects overlong forms: C0 AF decodes to
    // 0x2F, which is below 0x80. The other two reject values past U+10FFFF and the surrogate
    // range, which UTF-8 may not encode.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        fault("not UTF-8");
    Out.append(FText.substr(FPos, length));
    FPos += length;
}

std::string JsonReader::string() {
    expect('"');
    std::string out;
    for (;;) {
        const auto c = static_cast<unsigned char>(peek());
        if (c == '"') {
            ++FPos;
            return out;
        }
        if (c < 0x20)
            fault("raw control character in a string");
        // Raw non-ASCII bytes are copied unchanged once checked. The next loop pass starts at the
        // byte after the whole sequence.
        if (c >= 0x80) {
            appendUtf8Sequence(out);
            continue;
        }
        ++FPos;
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        const char escape = peek();
        ++FPos;
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out += escape;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            unsigned code = hexQuad();
            if (code >= 0xD800 && code < 0xDC00) {
                expect('\\');
                expect('u');
                const unsigned low = hexQuad();
                if (low < 0xDC00 || low >= 0xE000)
                    fault("lone surrogate");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code < 0xE000) {
                fault("lone surrogate");
            }
            appendCodePoint(out, code);
            break;
        }
        default:
            fault("unknown escape");
        }
    }
}
