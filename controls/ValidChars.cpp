#include "controls/ValidChars.h"

#include <algorithm>

namespace {

// Takes the next element off Rest.
std::string_view nextElement(std::string_view& Rest) {
    std::string_view element;
    if (Rest.front() == ',') {
        // A comma opens either a range starting at the comma or the comma alone; either way the
        // separator after it is skipped.
        const bool range = Rest.substr(1, 2) == "..";
        element = Rest.substr(0, range ? 4 : 1);
        Rest.remove_prefix(std::min(Rest.size(), range ? std::size_t{5} : std::size_t{2}));
        return element;
    }
    const std::size_t comma = Rest.find(',');
    if (comma == std::string_view::npos) {
        element = Rest;
        Rest = {};
        return element;
    }
    element = Rest.substr(0, comma);
    Rest.remove_prefix(comma + 1);
    return element;
}

} // namespace

TValidCharsResult ParseValidChars(std::string_view Text) {
    TValidCharsResult result;
    std::string_view rest = Text;
    while (!rest.empty()) {
        const std::string_view element = nextElement(rest);
        if (element.size() == 1) {
            result.Set.set(static_cast<unsigned char>(element[0]));
        } else if (element.size() == 4) {
            // The middle two characters are taken to be "..".
            const auto from = static_cast<unsigned char>(element[0]);
            const auto to = static_cast<unsigned char>(element[3]);
            for (unsigned c = from; c <= to; ++c)
                result.Set.set(c);
        } else {
            return {TCharSet{}, false};
        }
    }
    return result;
}

std::string BadValidCharsMessage(std::string_view Text) {
    return "Bad ValidChars property " + std::string(Text) + " !";
}
