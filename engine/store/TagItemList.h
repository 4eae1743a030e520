#pragma once

#include "engine/store/TagItemDetail.h"

#include <memory>
#include <string_view>
#include <vector>

// The parsed tag lines of one form, in the order of the lines. Owns its items.
class TTagItemList {
public:
    TTagItemList() = default;
    TTagItemList(const TTagItemList&) = delete;
    TTagItemList& operator=(const TTagItemList&) = delete;

    int AddItem(std::unique_ptr<TTagItemDetail> Item);
    TTagItemDetail* NewItem();
    void ClearItems();
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    // Raises EListError outside 0 .. ItemCount() - 1.
    TTagItemDetail* ItemAt(int Index) const;
    // Position of the first item whose Tag equals Tag exactly (case-sensitive), or -1.
    int IndexOfTag(std::string_view Tag) const;
    // The item right after Item, or null when Item is the last one or not in the list.
    TTagItemDetail* NextItem(const TTagItemDetail* Item) const;

private:
    std::vector<std::unique_ptr<TTagItemDetail>> FItems;
};
