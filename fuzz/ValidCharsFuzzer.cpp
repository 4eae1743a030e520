// The valid-character text of the edit controls, as any text: the parser never reads outside
// the text, a bad text gives an empty set, and a good one holds at least every character that
// stands alone as an element.

#include "controls/ValidChars.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    // The control cuts longer texts; the parser itself must take any length.
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);
    const TValidCharsResult result = ParseValidChars(text);
    if (!result.Ok && result.Set.any())
        std::abort();
    if (result.Ok && text.size() == 1 && !result.Set.test(static_cast<unsigned char>(text[0])))
        std::abort();
    if (!result.Ok && BadValidCharsMessage(text).find(text) == std::string::npos)
        std::abort();
    return 0;
}
