// The value escapes of cuform: any value escapes to one line that unescapes to the value, and
// any text that unescapes gives a value whose escape unescapes to it again.

#include "cli/ValueEscapes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);

    const std::string escaped = EscapeValue(input);
    if (escaped.find_first_of("\r\n\t") != std::string::npos)
        std::abort();
    const auto back = UnescapeValue(escaped);
    if (!back || *back != input)
        std::abort();

    if (const auto value = UnescapeValue(input)) {
        if (value->size() > input.size())
            std::abort();
        const auto again = UnescapeValue(EscapeValue(*value));
        if (!again || *again != *value)
            std::abort();
    }
    return 0;
}
