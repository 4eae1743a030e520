#include "engine/store/TagItemList.h"

#include "base/Exceptions.h"

int TTagItemList::AddItem(std::unique_ptr<TTagItemDetail> Item) {
    FItems.push_back(std::move(Item));
    return ItemCount() - 1;
}

TTagItemDetail* TTagItemList::NewItem() {
    FItems.push_back(std::make_unique<TTagItemDetail>());
    return FItems.back().get();
}

void TTagItemList::ClearItems() {
    FItems.clear();
}

TTagItemDetail* TTagItemList::ItemAt(int Index) const {
    if (Index < 0 || Index >= ItemCount())
        throw EListError::outOfBounds(Index);
    return FItems[static_cast<std::size_t>(Index)].get();
}

int TTagItemList::IndexOfTag(std::string_view Tag) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Tag == Tag)
            return static_cast<int>(i);
    return -1;
}

TTagItemDetail* TTagItemList::NextItem(const TTagItemDetail* Item) const {
    for (std::size_t i = 0; i + 1 < FItems.size(); ++i)
        if (FItems[i].get() == Item)
            return FItems[i + 1].get();
    return nullptr;
}
