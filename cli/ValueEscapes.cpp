/*
 * Both directions share one table of raw characters and escape letters, so unescaping an escaped
 * value gives it back unchanged.
 */
#include "cli/ValueEscapes.h"

namespace {

struct Escape {
    char Raw;
    char Letter;
};

constexpr Escape Escapes[] = {{'\r', 'r'}, {'\n', 'n'}, {'\t', 't'}, {'\\', '\\'}};

} // namespace

std::string EscapeValue(std::string_view Value) {
    std::string result;
    result.reserve(Value.size());
    for (char c : Value) {
        bool escaped = false;
        for (const Escape& e : Escapes)
            if (c == e.Raw) {
                result += '\\';
                result += e.Letter;
                escaped = true;
            }
        if (!escaped)
            result += c;
    }
    return result;
}

std::optional<std::string> UnescapeValue(std::string_view Text) {
    std::string result;
    result.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\\') {
            result += Text[i];
            continue;
        }
        // The index moves from the backslash to its letter; a backslash that ends the text has no
        // letter.
        if (++i == Text.size())
            return std::nullopt;
        bool known = false;
        for (const Escape& e : Escapes)
            if (Text[i] == e.Letter) {
                result += e.Raw;
                known = true;
            }
        // An unknown letter such as x after a backslash makes the whole text invalid rather than
        // being kept as it stands.
        if (!known)
            return std::nullopt;
    }
    return result;
}
