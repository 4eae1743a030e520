#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A strict reader of one JSON text (RFC 8259), so the tests can check what cuform writes for
// other programs the way such a program reads it: the text must be UTF-8, strings may hold no raw
// control character, and nothing may follow the value. Strings come back as UTF-8.
struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind Type = Kind::Null;
    bool Boolean = false;
    double Number = 0;
    std::string String;
    std::vector<JsonValue> Items;
    std::map<std::string, JsonValue> Members;

    // The member Name of an object; throws when there is none.
    const JsonValue& operator[](const std::string& Name) const;
};

class JsonReader {
public:
    // Throws std::runtime_error naming the offset of the first fault.
    static JsonValue Parse(std::string_view Text);

private:
    explicit JsonReader(std::string_view Text) : FText(Text) {}

    JsonValue value();
    JsonValue object();
    JsonValue array();
    std::string string();
    JsonValue number();
    JsonValue literal(std::string_view Word, JsonValue Value);
    unsigned hexQuad();
    void appendUtf8Sequence(std::string& Out);
    void skipBlanks();
    char peek() const;
    void expect(char C);
    [[noreturn]] void fault(const std::string& What) const;

    std::string_view FText;
    std::size_t FPos = 0;
};
