#include "engine/store/TagLineParser.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"

namespace {

constexpr std::size_t TagLength = 3;

// Reads the lines as one text, each followed by CR LF. The first characters after "^" make the
// tag, the rest up to the next "^" the value; a line break inside a value becomes one blank.
class Parser {
public:
    Parser(TTagItemList& items, const TagDescriber& describe) : FItems(items), FDescribe(describe) {
        FValue.reserve(256); // once per parse, whatever the number of items
    }

    void line(std::string_view text) {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            if (FTagLength < TagLength) {
                const char c = *p++;
                if (isSpecial(c))
                    special(c);
                else
                    FTag[FTagLength++] = c;
                continue;
            }
            // The value: ordinary characters are moved as one run.
            const char* run = p;
            while (p < end && !isSpecial(*p))
                ++p;
            FValue.append(run, static_cast<std::size_t>(p - run));
            if (p < end)
                special(*p++);
        }
        special('\r'); // the line's end; its LF means nothing
    }

private:
    static bool isSpecial(char c) { return c == '^' || c == '\r' || c == '\n'; }

    void special(char c) {
        switch (c) {
        case '\n':
            break;
        case '\r':
            if (FTagLength < TagLength)
                throw Exception("Invalid tag value found. Tag is not 3 characters in length");
            if (!FValue.empty())
                FValue += ' ';
            break;
        case '^':
            if (FTagLength > 0)
                emit();
            break;
        }
    }

    // The new item is empty: its texts are appended to, which is the cheapest way to fill them.
    void emit() {
        const std::string_view tag(FTag, FTagLength);
        TTagItemDetail* item = FItems.NewItem();
        item->Tag.append(tag);
        if (FDescribe)
            FDescribe(tag, item->Description);
        item->Value.append(TrimBlanks(FValue));
        FTagLength = 0;
        FValue.clear();
    }

    TTagItemList& FItems;
    const TagDescriber& FDescribe;
    char FTag[TagLength] = {};
    std::size_t FTagLength = 0;
    std::string FValue;
};

} // namespace

void ParseTagLines(const std::vector<std::string>& Lines, TTagItemList& Items,
                   const TagDescriber& Describe) {
    Items.ClearItems();
    if (Lines.empty() || Lines.front().empty() || Lines.front().front() != '^')
        throw Exception("Tag file is invalid");
    Parser parser(Items, Describe);
    for (const std::string& line : Lines)
        parser.line(line);
}
