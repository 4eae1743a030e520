// ELS tag lines as any text: the parser either refuses them with its exception or gives items,
// and the validation driver then runs over them to a verdict. A run that stops at the first V
// error must agree with the full run: the same verdict, and its lines a beginning of the full
// run's lines.

#include "base/Exceptions.h"
#include "base/TextUtils.h"
#include "engine/store/TagLineParser.h"
#include "engine/validation/CU2004ValidationControl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The input's lines, CR LF or LF after each, as a tag file written on either system has them.
std::vector<std::string> splitLines(std::string_view Text) {
    const std::vector<std::string_view> lines = SplitLines(Text, TLineEnd::LfOrCrLf);
    return {lines.begin(), lines.end()};
}

bool parses(const std::vector<std::string>& Lines) {
    TTagItemList items;
    try {
        ParseTagLines(Lines, items,
                      [](std::string_view Tag, std::string& Description) { Description = Tag; });
    } catch (const Exception&) {
        return false;
    }
    // A tag cut short by the next "^" on its line is kept as it is; only a line's end checks the
    // length.
    for (int i = 0; i < items.ItemCount(); ++i) {
        const TTagItemDetail& item = *items.ItemAt(i);
        if (item.Tag.empty() || item.Tag.size() > 3 || item.Description != item.Tag)
            std::abort();
    }
    return true;
}

struct Run {
    bool Passed;
    std::vector<std::string> Errors;
};

Run validate(const std::vector<std::string>& Lines, bool TestReturn, bool StopAtFirstError) {
    TCU2004Validation validation;
    validation.TestReturn = TestReturn;
    validation.StopAtFirstError = StopAtFirstError;
    validation.AssignTagLines(Lines);
    const bool passed = validation.Validate();
    const bool anyVError = std::ranges::any_of(
        validation.Errors, [](const std::string& line) { return line.starts_with('V'); });
    if (passed != !anyVError || passed != validation.Passed)
        std::abort();
    return {passed, validation.Errors};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::vector<std::string> lines = splitLines({reinterpret_cast<const char*>(Data), Size});
    if (!parses(lines))
        return 0;
    const bool testReturn = Size % 2 == 1;
    const Run full = validate(lines, testReturn, false);
    const Run stopped = validate(lines, testReturn, true);
    if (stopped.Passed != full.Passed || stopped.Errors.size() > full.Errors.size() ||
        !std::equal(stopped.Errors.begin(), stopped.Errors.end(), full.Errors.begin()))
        std::abort();
    return 0;
}
