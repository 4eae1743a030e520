#include "engine/store/PageGroup.h"

TPageGroup::TPage* TPageGroup::operator[](std::size_t Page) const {
    const auto found = FPages.find(Page);
    return found == FPages.end() ? nullptr : found->second.get();
}

TPageGroup::TPage& TPageGroup::make(std::size_t Page) {
    if (FSize <= Page)
        FSize = Page + 1;
    auto& page = FPages[Page];
    if (!page)
        page = std::make_unique<TPage>();
    return *page;
}

void TPageGroup::erase(std::size_t Page) {
    if (Page >= FSize)
        return;
    FPages.erase(Page);
    // Renumbering in ascending order keeps every new key below the keys still to be moved.
    for (auto it = FPages.upper_bound(Page); it != FPages.end();) {
        auto node = FPages.extract(it++);
        --node.key();
        FPages.insert(std::move(node));
    }
    --FSize;
}
