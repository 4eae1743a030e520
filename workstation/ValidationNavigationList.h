#pragma once

#include "workstation/ValidationNavigationDetail.h"

#include <memory>
#include <string_view>
#include <vector>

class TValidationNavigationList;

// What the main window hands the Validation screen: a way to make a filled map of one form, which
// the screen then owns (the screen never needs to know which form's map it is).
using TValidationNavigationClass = std::unique_ptr<TValidationNavigationList> (*)();

// A form's map from reported results (code and tag) to the screen that corrects them, and from
// codes to the help topics that explain them. A form's map derives from it and fills in its table.
class TValidationNavigationList {
public:
    virtual ~TValidationNavigationList() = default;

    // Makes the map of class TMap and fills it. Its address is the map's class reference.
    template <class TMap> static std::unique_ptr<TValidationNavigationList> Create() {
        std::unique_ptr<TValidationNavigationList> map = std::make_unique<TMap>();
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

private:
    std::vector<std::unique_ptr<TValidationNavigationDetail>> FEntries;
    bool FSorted = true;

    void sortByCodeAndTag();
};
