/*
 * Holds the Validation screen's results as owned heap objects in row order: NewDetail and Add
 * append, Items reads a row with a bounds check, and HasMessage searches by message.
 */
#include "workstation/ValidationScreenErrorList.h"

#include <algorithm>

TValidationScreenErrorDetail& TValidationScreenErrorList::NewDetail() {
    FDetails.push_back(std::make_unique<TValidationScreenErrorDetail>());
    // The reference outlives later appends, since growing the vector moves only the pointers; it
    // ends at Clear.
    return *FDetails.back();
}

void TValidationScreenErrorList::Add(std::unique_ptr<TValidationScreenErrorDetail> Detail) {
    // A null Detail is dropped, so every row has a result.
    if (Detail)
        FDetails.push_back(std::move(Detail));
}

const TValidationScreenErrorDetail* TValidationScreenErrorList::Items(int Index) const {
    return Index >= 0 && Index < Count() ? FDetails[std::size_t(Index)].get() : nullptr;
}

bool TValidationScreenErrorList::HasMessage(std::string_view Message) const {
    return std::any_of(FDetails.begin(), FDetails.end(),
                       [&](const auto& Detail) { return Detail->Message == Message; });
}
