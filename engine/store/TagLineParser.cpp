#include "store/TagLineParser.h"

#include "store/Exceptions.h"
#include "store/TextUtils.h"

namespace {

constexpr std::size_t TagLength = 3;

class Parser {
public:
    Parser(TTagItemList& items, const TagDescriber& describe)
        : FItems(items), FDescribe(describe) {}

    void feed(char c) {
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
        default:
            (FTag.size() < TagLength ? FTag : FValue) += c;
        }
    }

private:
    void emit() {
        TTagItemDetail* item = FItems.NewItem();
        item->Tag = FTag;
        item->Description = FDescribe ? FDescribe(FTag) : std::string();
        item->Value = std::string(TrimBlanks(FValue));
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
        for (char c : line)
            parser.feed(c);
        parser.feed('\r');
        parser.feed('\n');
    }
}
