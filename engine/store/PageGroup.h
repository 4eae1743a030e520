#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The worksheet pages of one group, by page number. A group has as many page positions as its
// highest page number plus one; a position without a page is a hole. Only the pages that exist
// take memory: a form file may name page 65535 alone, and that must cost one page, not 65536
// positions.
class TPageGroup {
public:
    using TPage = std::vector<std::string>;

    // Page positions, holes included.
    std::size_t size() const { return FSize; }
    // The page at a position; null for a hole or a position beyond the end.
    TPage* operator[](std::size_t Page) const;
    // The page at a position, created (and the positions extended) as needed.
    TPage& make(std::size_t Page);
    // Removes a position and its page; the pages after it move down by one. A position beyond
    // the end is ignored.
    void erase(std::size_t Page);

    // Calls Visit(page number, page) for each page in ascending order, holes skipped.
    template <class Visitor> void forEachPage(Visitor Visit) const {
        for (const auto& [number, page] : FPages)
            Visit(number, *page);
    }

private:
    std::map<std::size_t, std::unique_ptr<TPage>> FPages;
    std::size_t FSize = 0;
};
