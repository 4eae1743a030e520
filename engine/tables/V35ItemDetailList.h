#pragma once

#include "engine/tables/TagIndexedList.h"
#include "engine/tables/V35ItemDetail.h"

#include <memory>
#include <string_view>

// The ATO's V35 code tables: one entry per tag (304 tags of many forms), in ascending tag order.
// The entries are built once per process and shared by every list until one is changed.
class TV35ItemDetailList {
public:
    TV35ItemDetailList() { PopulateCodes(); }
    TV35ItemDetailList(const TV35ItemDetailList&) = delete;
    TV35ItemDetailList& operator=(const TV35ItemDetailList&) = delete;

    void PopulateCodes();
    int AddCodeItem(std::unique_ptr<TV35ItemDetail> Item);
    TV35ItemDetail* NewCodeItem();
    void ClearCodeItems();
    int CodeItemCount() const { return FItems.Count(); }
    // Raises EListError outside 0 .. CodeItemCount() - 1.
    const TV35ItemDetail* CodeItemAt(int Index) const { return FItems.At(Index); }
    // The V35 test: the first entry of the tag (exact, case-sensitive) accepts the value.
    // A tag without an entry allows no value.
    bool IsValidCode(std::string_view Tag, std::string_view Value) const;

private:
    TagIndexedList<TV35ItemDetail> FItems;
};
