#pragma once

#include "engine/store/TagItemDetail.h"

#include <memory>
#include <string_view>
#include <vector>

// The parsed tag lines of one form, in the order of the lines. Owns its items.
//
// A list is parsed again for every validation run, so clearing it keeps the items it had as
// spares and NewItem hands them out again: their texts keep their memory, and a run over a form
// of the usual size allocates nothing for its items.
class TTagItemList {
public:
    TTagItemList() = default;
    TTagItemList(const TTagItemList&) = delete;
    TTagItemList& operator=(const TTagItemList&) = delete;

    int AddItem(std::unique_ptr<TTagItemDetail> Item);
    // A new, empty item at the end of the list.
    TTagItemDetail* NewItem();
    void ClearItems();
    int ItemCount() const { return static_cast<int>(FCount); }
    // Raises EListError outside 0 .. ItemCount() - 1.
    TTagItemDetail* ItemAt(int Index) const;
    // Position of the first item whose Tag equals Tag exactly (case-sensitive), or -1.
    int IndexOfTag(std::string_view Tag) const;
    // The item right after Item, or null when Item is the last one or not in the list.
    TTagItemDetail* NextItem(const TTagItemDetail* Item) const;

private:
    // The first FCount are the list; the rest are spares for NewItem.
    std::vector<std::unique_ptr<TTagItemDetail>> FItems;
    std::size_t FCount = 0;
};
