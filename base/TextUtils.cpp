/*
 * Implements the byte-wise text helpers: blank removal, ASCII upper-casing, line splitting and
 * strict integer parsing.
 */
#include "base/TextUtils.h"

#include <charconv>

std::string RemoveSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != ' ')
            result += c;
    return result;
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::vector<std::string_view> SplitLines(std::string_view Text, TLineEnd Ends) {
    std::vector<std::string_view> lines;
    while (!Text.empty()) {
        const std::size_t end = Text.find('\n');
        std::string_view line = Text.substr(0, end);
        if (Ends == TLineEnd::LfOrCrLf && line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        // With no LF left, end is npos, so the rest is taken as the last line and the loop ends.
        Text.remove_prefix(end == std::string_view::npos ? Text.size() : end + 1);
    }
    return lines;
}

bool TryParseInt(std::string_view text, int& value) {
    // from_chars takes no '+', so it is stripped here; "+-5" is refused because the minus would
    // otherwise parse.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring ptr == end refuses trailing text such as "12a"; ec refuses out-of-range values
    // such as "3000000000".
    return ec == std::errc() && ptr == end;
}
