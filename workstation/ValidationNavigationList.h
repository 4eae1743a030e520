#pragma once

#include "workstation/ValidationNavigationDetail.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TValidationNavigationList;

// What the main window hands the Validation screen: a way to make a filled map of one form, which
// the screen then owns (the screen never needs to know which form's map it is).
using TValidationNavigationClass = std::function<std::unique_ptr<TValidationNavigationList>()>;
// The index of the screen of that key in the main window's screens table; -1 for none.
using TScreenIndexOf = std::function<int(std::string_view ScreenKey)>;

// A form's map from reported results (code and tag) to the screen that corrects them, and from
// codes to the help topics that explain them. A form's map derives from it and fills in its table.
class TValidationNavigationList {
public:
    virtual ~TValidationNavigationList() = default;

    // Makes the map of class TMap and fills it, its screens found by their keys through
    // ScreenIndexOf. Its address is the map's class reference.
    template <class TMap>
    static std::unique_ptr<TValidationNavigationList> Create(const TScreenIndexOf& ScreenIndexOf) {
        std::unique_ptr<TValidationNavigationList> map = std::make_unique<TMap>();
        map->FScreenIndexOf = ScreenIndexOf;
        map->Fill();
        return map;
    }

    // Puts the form's entries into the list.
    virtual void Fill() = 0;

    TValidationNavigationDetail& NewEntry();
    void Clear();
    int Count() const { return int(FEntries.size()); }
    const TValidationNavigationDetail& Items(int Index) const { return *FEntries.at(Index); }

    // The entry for a result: the entry of exactly that code and tag, else the code's entry for
    // any tag, else none. Codes and tags are compared exactly ("v35" finds nothing).
    const TValidationNavigationDetail* Find(std::string_view Code, std::string_view Tag);

    // The help context of the entry's code: 99000000 for a V code, 98000000 for an M code,
    // 97000000 for any other, plus 100 times the code's digits read as one number, plus the
    // place in the alphabet of its first letter after the first character (A 1, B 2, K 11).
    // An empty code has none (0).
    static int HelpContextOf(const TValidationNavigationDetail& Entry);

protected:
    TValidationNavigationList() = default;

    // The index of the screen a form's table names by its key, for an entry's ScreenIndex: a map
    // names screens, never numbers them, so it holds whatever the screens table holds.
    int ScreenIndexOf(std::string_view ScreenKey) const;

private:
    TScreenIndexOf FScreenIndexOf;
    std::vector<std::unique_ptr<TValidationNavigationDetail>> FEntries;
    bool FSorted = true;

    void sortByCodeAndTag();
};
