/*
 * Keeps items beyond FCount as spares: clearing only resets the count, and NewItem or AddItem fill
 * the slot at FCount before growing the vector.
 */
#include "engine/store/TagItemList.h"

#include "base/Exceptions.h"

// Replacing a spare destroys it and takes ownership of Item.
int TTagItemList::AddItem(std::unique_ptr<TTagItemDetail> Item) {
    if (FCount < FItems.size())
        FItems[FCount] = std::move(Item); // the spare in its place goes
    else
        FItems.push_back(std::move(Item));
    // Returns the index the item took, which is the count before the increment.
    return static_cast<int>(FCount++);
}

TTagItemDetail* TTagItemList::NewItem() {
    if (FCount < FItems.size()) {
        TTagItemDetail* spare = FItems[FCount++].get();
        // The spare still holds texts from the previous run.
        spare->ClearItem();
        return spare;
    }
    FItems.push_back(std::make_unique<TTagItemDetail>());
    ++FCount;
    return FItems.back().get();
}

// The items stay owned and become spares, so pointers to them stay valid but now name spares.
void TTagItemList::ClearItems() {
    FCount = 0;
}

TTagItemDetail* TTagItemList::ItemAt(int Index) const {
    if (Index < 0 || Index >= ItemCount())
        throw EListError::outOfBounds(Index);
    return FItems[static_cast<std::size_t>(Index)].get();
}

int TTagItemList::IndexOfTag(std::string_view Tag) const {
    // A linear scan, so with duplicate tags the lowest index wins.
    for (std::size_t i = 0; i < FCount; ++i)
        if (FItems[i]->Tag == Tag)
            return static_cast<int>(i);
    return -1;
}

TTagItemDetail* TTagItemList::NextItem(const TTagItemDetail* Item) const {
    // Stopping at FCount - 1 returns null for the last item, and spares are never matched.
    for (std::size_t i = 0; i + 1 < FCount; ++i)
        if (FItems[i].get() == Item)
            return FItems[i + 1].get();
    return nullptr;
}
