#pragma once

#include <string>
#include <string_view>

// Text helpers shared by the store, the tag file and the ELS tag tables. Form text is
// single-byte, so "upper case" and "blank" are the ASCII ones.

// The text with every blank removed, not only leading and trailing ones.
std::string RemoveSpaces(std::string_view text);

// The text without leading and trailing blanks and control characters (every byte up to 0x20).
inline std::string_view TrimBlanks(std::string_view text) {
    auto isBlank = [](char c) {
        return static_cast<unsigned char>(c) <= ' ';
    };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// ASCII upper case; other bytes unchanged.
std::string UpperCase(std::string_view text);

// Splits at runs of blanks; leading and trailing blanks give no empty items.
template <class Out> void SplitAtBlanks(std::string_view text, Out out) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            out(text.substr(start, i - start));
    }
}

// A decimal integer of the 32-bit range with an optional sign and nothing else.
bool TryParseInt(std::string_view text, int& value);

// The characters that end a folder in a path: Windows also takes the backslash and a drive's
// colon.
#ifdef _WIN32
inline constexpr std::string_view PathSeparators = "/\\:";
#else
inline constexpr std::string_view PathSeparators = "/";
#endif

// Where the file name of a path starts, after its last folder separator.
inline std::size_t FileNameStart(std::string_view path) {
    const std::size_t separator = path.find_last_of(PathSeparators);
    return separator == std::string_view::npos ? 0 : separator + 1;
}
