#include "engine/store/TagLineParser.h"

#include "base/Exceptions.h"
#include "base/TextUtils.h"

#include <algorithm>

namespace {

constexpr std::size_t TagLength = 3;

class Parser {
public:
    Parser(TTagItemList& items, const TagDescriber& describe)
        : FItems(items), FDescribe(describe) {}

    // Feeds text: runs of ordinary characters are moved in bulk, the three characters that
    // mean something are handled one at a time.
    void feed(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t end = i;
            while (end < text.size() && !isSpecial(text[end]))
                ++end;
            ordinary(text.substr(i, end - i));
            if (end < text.size())
                special(text[end]);
            i = end + 1;
        }
    }

private:
    static bool isSpecial(char c) { return c == '^' || c == '\r' || c == '\n'; }

    // The first characters after "^" make the tag, the rest the value.
    void ordinary(std::string_view run) {
        if (FTag.size() < TagLength) {
            const std::size_t take = std::min(run.size(), TagLength - FTag.size());
            FTag.append(run.substr(0, take));
            run.remove_prefix(take);
        }
        FValue.append(run);
    }

    void special(char c) {
        switch (c) {
        case '\n':
            break;
        case '\r':
            if (FTag.size() < TagLength)
                throw Exception("Invalid tag value found. Tag is not 3 characters in length");
            if (!FValue.empty())
                FValue += ' ';
            break;
        case '^':
            if (!FTag.empty())
                emit();
            break;
        }
    }

    void emit() {
        TTagItemDetail* item = FItems.NewItem();
        item->Tag = FTag;
        if (FDescribe)
            FDescribe(FTag, item->Description);
        item->Value = TrimBlanks(FValue);
        FTag.clear();
        FValue.clear();
    }

    TTagItemList& FItems;
    const TagDescriber& FDescribe;
    std::string FTag;
    std::string FValue;
};

} // namespace

void ParseTagLines(const std::vector<std::string>& Lines, TTagItemList& Items,
                   const TagDescriber& Describe) {
    Items.ClearItems();
    if (Lines.empty() || Lines.front().empty() || Lines.front().front() != '^')
        throw Exception("Tag file is invalid");
    Parser parser(Items, Describe);
    for (const std::string& line : Lines) {
        parser.feed(line);
        parser.feed("\r\n");
    }
}
