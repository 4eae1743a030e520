/*
 * Lists the CU form's screens and its Print action as rows, each screen with a factory that makes
 * it, and finds a screen's index by its key.
 */
#include "workstation/ScreenTable.h"

#include "workstation/ActionDetails.h"
#include "workstation/CUValidationNavigation.h"
#include "workstation/ClientDetails.h"
#include "workstation/Validation.h"

namespace {

// Instantiated once per screen type, so each row holds a plain function pointer.
template <class TScreen> TChildForm* makeScreen(QWidget* Parent) {
    return new TScreen(Parent);
}

constexpr TScreenRow CUScreens[] = {
    {"Client Details", &makeScreen<TfmClientDetails>, "ClientDetails", true, 1, false,
     &TfmClientDetails::DesignTable},
    {"Actions", &makeScreen<TfmActions>, "Actions", true, 1, false, &TfmActions::DesignTable},
    {"Validation", &makeScreen<TfmValidation>, "Validation", true, 1, true, nullptr,
     &TValidationNavigationList::Create<TCUValidationNavigation>},
    {"Print", nullptr, TScreenRow::PrintKey, true, 1},
};

} // namespace

// Counts only the rows that have a factory, so action rows take no index: in the CU table
// Validation is 2, and the print key gives -1.
int ScreenIndexOf(std::span<const TScreenRow> Rows, std::string_view Key) {
    int index = 0;
    for (const TScreenRow& row : Rows) {
        if (!row.Factory)
            continue;
        if (row.Key && std::string_view(row.Key) == Key)
            return index;
        ++index;
    }
    return -1;
}

std::span<const TScreenRow> CUScreenTable() {
    return CUScreens;
}
