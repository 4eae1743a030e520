#include "platform/FileVersion.h"

#include <charconv>
#include <optional>

namespace {

// A version part: one to five decimal digits, no sign or spaces, at most 65535.
std::optional<std::uint32_t> parsePart(std::string_view text) {
    // Checking the first character before from_chars rules out signs and leading blanks.
    if (text.empty() || text.size() > 5 || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return value;
}

} // namespace

std::string FileVersionText(const std::string& Path) {
    std::int32_t ms = 0;
    std::int32_t ls = 0;
    GetFileVersionNumbers(Path, ms, ls);
    if (ms == -1 || ls == -1)
        return {};
    const auto high = [](std::int32_t n) {
        return std::to_string(static_cast<std::uint32_t>(n) >> 16);
    };
    const auto low = [](std::int32_t n) {
        return std::to_string(static_cast<std::uint32_t>(n) & 0xFFFF);
    };
    return high(ms) + "." + low(ms) + "." + high(ls) + "." + low(ls);
}

void ParseVersionText(std::string_view Text, std::int32_t& VersionMS, std::int32_t& VersionLS) {
    VersionMS = -1;
    VersionLS = -1;
    std::uint32_t parts[4];
    std::size_t count = 0;
    for (;;) {
        std::size_t end = Text.find_first_of(".,");
        auto part = parsePart(Text.substr(0, end));
        // A fifth part, or a part that is empty or not a number, leaves both results at -1;
        // "1.4.2" fails the count check below.
        if (!part || count == 4)
            return;
        parts[count++] = *part;
        if (end == std::string_view::npos)
            break;
        Text.remove_prefix(end + 1);
    }
    if (count != 4)
        return;
    VersionMS = static_cast<std::int32_t>(parts[0] << 16 | parts[1]);
    VersionLS = static_cast<std::int32_t>(parts[2] << 16 | parts[3]);
}
