#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the engine and the platform stand-ins. Form text is single-byte, so
// "upper case" and "blank" are the ASCII ones.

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

// What ends a line. A line always ends at LF and never at a lone CR; the kinds differ only in a
// CR just before the LF.
enum class TLineEnd {
    // The CR stays in the line: a reader that must see every byte as it was written.
    Lf,
    // The CR belongs to the line end, as files edited on Windows have it. A CR at the very end of
    // a text without a last LF is dropped too.
    LfOrCrLf,
};

// The lines of Text without their ends. Empty lines are kept and a last line without an end
// counts, but a text that ends with a line end has no empty line after it, and an empty text has
// no lines at all.
std::vector<std::string_view> SplitLines(std::string_view Text, TLineEnd Ends = TLineEnd::LfOrCrLf);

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
